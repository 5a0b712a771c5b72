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
#include "platform/display/terminal/colours.h"
#include "platform/display/terminal/host_signals.h"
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
    void present(Machine& machine);
    void drawNotice(int rows);
    void drawCell(int y, int x, wchar_t glyph, const CellLook& look, const Video& video);
    int pairFor(int foreground, int background);
    int terminalColour(int pcColour, const Video& video) const;

    std::chrono::steady_clock::time_point start_;
    std::unique_ptr<SignalGuard> signals_;
    ::screen* screen_ = nullptr;
    bool open_ = false;
    bool unicode_ = true;
    bool sgrMouse_ = false;
    ColourDepth depth_ = ColourDepth::None;

    std::int64_t lastInput_ = -1000000;
    std::int64_t lastPresent_ = -1000000;
    std::uint64_t presentedChange_ = ~0ull;
    bool redraw_ = true;
    bool showingNotice_ = false;
    int shownRows_ = 0, shownMode_ = -1, lines_ = 0, columns_ = 0;
    bool shownBlink_ = true;
    std::uint8_t shownBorder_ = 0;
    std::array<Rgb, 16> shownColours_{};
    std::vector<std::uint16_t> shownCells_;
    std::map<std::pair<int, int>, int> pairs_;
    int mouseX_ = -1, mouseY_ = -1;
    std::uint16_t buttons_ = 0;
};

}  // namespace pc::terminal
