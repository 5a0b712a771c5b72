#pragma once
// What the terminal shows, cell by cell, and the short writes that make it
// show a new screen: only the cells that differ, a colour only where it
// changes, erasing and repeating where the terminal can, lines moved by
// deleting and inserting them (or by scrolling a region) instead of being
// written again. The bytes are collected for the caller to send.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/terminal/capabilities.h"

namespace host::terminal {

// The terminal's own foreground or background colour.
inline constexpr int kOwnColour = -1;

enum Effect : std::uint8_t { kBold = 1, kBlink = 2, kUnderline = 4, kReverse = 8 };

struct TerminalCell {
    char32_t glyph = U' ';
    int foreground = kOwnColour;
    int background = kOwnColour;
    std::uint8_t effects = 0;
    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

using TerminalLine = std::vector<TerminalCell>;

// Lines top to bottom (inclusive) whose contents move up by `count` lines,
// down when negative; the lines left behind are blank, in the colours of
// `fill` where the terminal erases in colour.
struct LineMove {
    int top = 0;
    int bottom = 0;
    int count = 0;
    TerminalCell fill;
};

class ScreenPainter {
public:
    // `utf8`: glyphs go out in UTF-8, else as single bytes.
    ScreenPainter(Capabilities capabilities, bool utf8);

    // The terminal has this size and shows something unknown; its colours
    // and cursor are unknown too.
    void reset(int lines, int columns);
    int lines() const { return lines_; }
    int columns() const { return columns_; }

    // Every line, one per terminal line. After a reset it starts by
    // clearing the screen where that gives the most common background.
    void paintScreen(const std::vector<TerminalLine>& screen);
    // One line, a cell per column.
    void paintLine(int line, const TerminalLine& cells);
    // Whether the terminal can move lines, by deleting and inserting them
    // or by scrolling a region.
    bool canMoveLines() const;
    // Moves lines (when asked, and the move fits), then paints the lines
    // given (terminal line, cells). Lines go in the order that changes the
    // pen least: each frame then starts with the colours the last one
    // ended with.
    void paint(std::vector<std::pair<int, TerminalLine>> lines, const std::optional<LineMove>& move);
    // Shows the cursor at (line, column), or hides it.
    void placeCursor(std::optional<std::pair<int, int>> at);

    // The bytes made since the last call.
    std::string take();

private:
    struct Pen {
        int foreground = kOwnColour;
        int background = kOwnColour;
        std::uint8_t effects = 0;
        friend bool operator==(const Pen&, const Pen&) = default;
    };

    TerminalCell& shown(int line, int column) { return shown_[static_cast<std::size_t>(line * columns_ + column)]; }
    const TerminalCell& shown(int line, int column) const
    {
        return shown_[static_cast<std::size_t>(line * columns_ + column)];
    }
    bool showsAlready(const TerminalCell& shown, const TerminalCell& wanted) const;
    // The pen that writes the cell, changing as little as possible.
    Pen penFor(const TerminalCell& cell) const;
    void usePen(const Pen& pen);
    // The pen that starts painting the line; none if the line shows it all.
    std::optional<Pen> firstPen(int line, const TerminalLine& cells) const;
    void moveLines(const LineMove& move);
    // What an erase leaves, with the pen as it is.
    TerminalCell erased() const;
    bool erasesTo(const TerminalCell& blank) const;
    void moveTo(int line, int column);
    void writeRun(int line, int from, int to, const TerminalLine& cells);
    void writeGlyph(char32_t glyph);
    void deleteLines(int at, int count);
    void insertLines(int at, int count);
    void shiftRegion(int top, int bottom, int count);

    Capabilities caps_;
    bool utf8_;
    // An erase or a repeat of one: no run that is not longer than these can
    // be written shorter with them, so shorter runs are not formatted.
    std::size_t shortestErase_;
    std::size_t shortestRepeat_;
    int lines_ = 0;
    int columns_ = 0;
    bool unknown_ = true;
    std::vector<TerminalCell> shown_;
    std::optional<Pen> pen_;
    // Where the cursor is, when known.
    std::optional<std::pair<int, int>> cursor_;
    std::optional<bool> cursorVisible_;
    std::string out_;
};

}  // namespace host::terminal
