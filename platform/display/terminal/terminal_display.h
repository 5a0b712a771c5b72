#pragma once
// The terminal display: the emulated PC in the terminal it was started in,
// through ncursesw. Video memory becomes glyphs and colours, centred in the
// terminal; keys become BIOS codes, mouse motion mickeys, and Print Screen
// or Ctrl+P the PC's interrupt 5. While the program waits the display
// blocks in poll(), so an idle viewer costs next to no processor time.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/display/frame.h"
#include "platform/display/terminal/colours.h"
#include "platform/display/host_signals.h"
#include "platform/video.h"

struct screen;

namespace pc::terminal {

// The terminal cannot carry the PC: not a terminal, or an unusable TERM.
class TerminalUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TerminalDisplay : public Display {
public:
    TerminalDisplay();
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    std::int64_t now() override;
    void poll(Machine& machine) override;
    void idle(Machine& machine, std::int64_t until) override;
    // Gives the terminal back as it was: main screen, cursor, modes.
    void close();

private:
    // Returns whether any input was delivered.
    bool readInput(Machine& machine);
    void handleKeyCode(Machine& machine, int code);
    void handleCharacter(Machine& machine, char32_t character);
    // Returns false when the rest of the input should wait for the next read.
    bool handleMouse(Machine& machine);
    // Takes the frame's changes and draws them: rows, cursor, flush.
    void present(Machine& machine);
    // Returns whether the terminal's size changed since the last frame.
    bool takeTerminalSize();
    void drawNotice(int rows);
    // Blanks the terminal in the PC's border colour.
    void clearToBorder();
    void scrollRows(const RowScroll& scroll);
    void drawRow(int row);
    void drawCell(int y, int x, wchar_t glyph, const CellLook& look);
    void placeCursor();
    int pairFor(int foreground, int background);
    int terminalColour(int pcColour) const;

    std::chrono::steady_clock::time_point start_;
    std::unique_ptr<SignalGuard> signals_;
    ::screen* screen_ = nullptr;
    bool open_ = false;
    bool unicode_ = true;
    bool sgrMouse_ = false;
    ColourDepth depth_ = ColourDepth::None;

    std::int64_t lastInput_ = -1000000;
    std::int64_t lastPresent_ = -1000000;
    Frame frame_;
    bool resized_ = false;
    bool showingNotice_ = false;
    // The terminal's size, and where the PC's screen stands in it.
    int lines_ = 0, columns_ = 0, top_ = 0, left_ = 0;
    std::map<std::pair<int, int>, int> pairs_;
    int mouseX_ = -1, mouseY_ = -1;
    std::uint16_t buttons_ = 0;
};

}  // namespace pc::terminal
