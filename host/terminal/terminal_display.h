#pragma once
// The terminal display: the emulated PC in the terminal it was started in.
// Video memory becomes glyphs and colours, centred in the terminal, written
// through the terminal's terminfo capabilities by a painter that sends only
// what changed; ncursesw decodes keys and mouse reports, which become BIOS
// codes, mickeys, and Print Screen or Ctrl+P the PC's interrupt 5. Output
// never blocks, and while the program waits the display sleeps in poll()
// until input, a signal or the program's deadline.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <vector>

#include "host/frame/frame.h"
#include "host/loop/held_buttons.h"
#include "host/loop/lifecycle.h"
#include "host/loop/real_time_loop.h"
#include "host/terminal/colours.h"
#include "host/terminal/screen_painter.h"
#include "host/terminal/terminal_output.h"
#include "pc/keyboard.h"
#include "pc/video.h"

struct screen;

namespace host::terminal {

// The terminal cannot carry the PC: not a terminal, or an unusable TERM.
class TerminalUnavailable : public DisplayUnavailable {
public:
    using DisplayUnavailable::DisplayUnavailable;
};

class TerminalDisplay : public RealTimeLoop {
public:
    TerminalDisplay();
    // Gives the terminal back as it was: main screen, cursor, modes.
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

private:
    // What is found out about the terminal before anything in it changes.
    struct Found;
    static Found findTerminal();
    // The signal guard, with the text that gives the terminal back, is in
    // place before ncurses starts (ncurses then leaves those signals alone)
    // and until the terminal has been given back.
    explicit TerminalDisplay(Found found);

    bool takeInput(pc::Machine& machine, std::int64_t now) override;
    void present(pc::Machine& machine, std::int64_t now) override;
    void wait(int millis) override;
    void resized() override;
    void suspend() override;
    void resume() override;

    // Takes the terminal over (alternate screen, modes, mouse) and gives it back.
    void enter();
    void leave();
    void handleKeyCode(pc::Machine& machine, int code);
    void handleCharacter(pc::Machine& machine, char32_t character);
    void press(pc::Machine& machine, pc::BiosKey key);
    void handleMouse(pc::Machine& machine);
    // Takes the rest of a focus report after its ESC [, or leaves it.
    bool takeFocusReport();
    void releaseButtons(pc::Machine& machine);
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

    std::unique_ptr<TerminalOutput> output_;
    // ncurses reads the keys; what it would write goes nowhere.
    std::FILE* cursesOutput_ = nullptr;
    ::screen* screen_ = nullptr;
    std::unique_ptr<ScreenPainter> painter_;
    std::string enterText_;
    std::string leaveText_;
    termios shellModes_{};
    bool unicode_ = true;
    ColourDepth depth_ = ColourDepth::None;

    Frame frame_;
    bool resized_ = false;
    bool showingNotice_ = false;
    // The terminal's size, and where the PC's screen stands in it.
    int lines_ = 0, columns_ = 0, top_ = 0, left_ = 0;
    int mouseX_ = -1, mouseY_ = -1;
    HeldButtons buttons_;
};

}  // namespace host::terminal
