#pragma once
// The terminal display: the emulated PC in the terminal it was started in.
// Video memory becomes glyphs and colours, centred in the terminal, written
// through the terminal's terminfo capabilities by a painter that sends only
// what changed; ncursesw decodes keys and mouse reports, which become BIOS
// codes, mickeys, and Print Screen or Ctrl+P the PC's interrupt 5. Output
// never blocks, and while the program waits the display sleeps in poll()
// until input, a signal or the program's deadline.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <vector>

#include "host/frame/frame.h"
#include "host/loop/lifecycle.h"
#include "host/posix/host_signals.h"
#include "host/terminal/colours.h"
#include "host/terminal/screen_painter.h"
#include "host/terminal/terminal_output.h"
#include "pc/console.h"
#include "pc/video.h"

struct screen;

namespace host::terminal {

// The terminal cannot carry the PC: not a terminal, or an unusable TERM.
class TerminalUnavailable : public DisplayUnavailable {
public:
    using DisplayUnavailable::DisplayUnavailable;
};

class TerminalDisplay : public pc::Console {
public:
    TerminalDisplay();
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    std::int64_t now() override;
    void poll(pc::Machine& machine) override;
    void idle(pc::Machine& machine, std::int64_t until) override;
    // Gives the terminal back as it was: main screen, cursor, modes.
    void close();

private:
    // Signals first: an ending one throws, a resize or Ctrl+Z is served.
    void serviceSignals();
    // Takes the terminal over (alternate screen, modes, mouse) and gives it back.
    void enter();
    void leave();
    // Returns whether any input was delivered.
    bool readInput(pc::Machine& machine);
    void handleKeyCode(pc::Machine& machine, int code);
    void handleCharacter(pc::Machine& machine, char32_t character);
    // Returns false when the rest of the input should wait for the next read.
    bool handleMouse(pc::Machine& machine);
    // Takes the frame's changes and draws them: rows, cursor, send.
    void present(pc::Machine& machine);
    // Returns whether the terminal's size changed since the last frame.
    bool takeTerminalSize();
    void drawNotice(int rows);
    void drawScreen();
    void drawChanges(const FrameChanges& changes);
    // A terminal line as the frame makes it: border, PC row, border.
    TerminalLine lineAt(int line) const;
    TerminalCell cellOf(char32_t glyph, const CellLook& look) const;
    TerminalCell borderCell() const;
    void placeCursor();
    int terminalColour(int pcColour) const;

    std::chrono::steady_clock::time_point start_;
    std::unique_ptr<TerminalOutput> output_;
    std::unique_ptr<SignalGuard> signals_;
    // ncurses reads the keys; what it would write goes nowhere.
    std::FILE* cursesOutput_ = nullptr;
    ::screen* screen_ = nullptr;
    std::unique_ptr<ScreenPainter> painter_;
    std::string enterText_;
    std::string leaveText_;
    termios shellModes_{};
    bool open_ = false;
    bool unicode_ = true;
    ColourDepth depth_ = ColourDepth::None;

    std::int64_t lastInput_ = -1000000;
    // The first frame too waits a frame's time (unless the program waits
    // sooner): it shows what the program drew as it started.
    std::int64_t lastPresent_ = 0;
    Frame frame_;
    bool resized_ = false;
    bool showingNotice_ = false;
    // The terminal's size, and where the PC's screen stands in it.
    int lines_ = 0, columns_ = 0, top_ = 0, left_ = 0;
    int mouseX_ = -1, mouseY_ = -1;
    std::uint16_t buttons_ = 0;
};

}  // namespace host::terminal
