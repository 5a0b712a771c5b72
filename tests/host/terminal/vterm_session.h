#pragma once
// A program run in a pseudo-terminal whose other end is libvterm: a real
// terminal emulator in the test, which decodes what the program draws and
// encodes the keys and mouse events the test gives it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <vector>

#include <vterm.h>

#include "harness/eventually.h"

namespace testing_terminal {

using namespace std::chrono_literals;

struct SessionOptions {
    std::vector<std::string> command;
    std::map<std::string, std::string> environment;  // added to a minimal one
    int rows = 25;
    int columns = 80;
    std::string workingDirectory;
};

struct Cell {
    char32_t glyph = U' ';
    VTermColor foreground{};
    VTermColor background{};
    bool blink = false;
    bool underline = false;
    bool bold = false;
};

class VtermSession {
public:
    // The program starts with `ignoredSignals` ignored, as under nohup.
    explicit VtermSession(const SessionOptions& options, const std::vector<int>& ignoredSignals = {});
    ~VtermSession();
    VtermSession(const VtermSession&) = delete;
    VtermSession& operator=(const VtermSession&) = delete;

    // Feeds the program's output to the emulator until the condition holds.
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s);
    bool waitForText(std::string_view text, std::chrono::milliseconds timeout = 10s);
    void settle(std::chrono::milliseconds quiet = 150ms);

    void typeRaw(std::string_view bytes);
    void key(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
    void character(char32_t c, VTermModifier modifiers = VTERM_MOD_NONE);
    void mouseMove(int row, int column);
    void mouseButton(int button, bool pressed);
    void resize(int rows, int columns);

    Cell cell(int row, int column) const;
    std::string rowText(int row) const;
    std::string screenText() const;
    bool alternateScreen() const { return alternateScreen_; }
    bool cursorVisible() const { return cursorVisible_; }
    // Row and column of the cursor, from 0.
    std::pair<int, int> cursorPosition() const;
    int mouseMode() const { return mouseMode_; }
    VTermColor rgb(VTermColor colour) const;
    // The raw bytes the program has written.
    const std::string& output() const { return output_; }

    termios modes() const;
    // The terminal's modes as the program found them when it started.
    const termios& modesAtStart() const { return modesAtStart_; }
    // Whether the program could write to the terminal now without waiting:
    // not once the terminal has stopped reading and its buffer is full.
    bool programCanWrite() const;
    pid_t pid() const { return pid_; }
    // Closes the terminal's side, as a terminal window closed or a lost
    // connection does; the program's output is no longer read.
    void hangUp();
    // The wait status once the program has ended.
    std::optional<int> waitExit(std::chrono::milliseconds timeout = 10s);
    // As waitExit, reading none of the program's output meanwhile: a
    // terminal that has stopped reading.
    std::optional<int> waitExitUnread(std::chrono::milliseconds timeout = 10s);

private:
    // Waits for the program to end, reading its output meanwhile or not.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout, bool reading);
    bool readOutput(std::chrono::milliseconds timeout);
    void flushTerminalReplies();
    static int onTermProp(VTermProp prop, VTermValue* value, void* self);

    int master_ = -1;
    termios modesAtStart_{};
    pid_t pid_ = -1;
    std::optional<int> status_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    std::string output_;
    bool alternateScreen_ = false;
    bool cursorVisible_ = true;
    int mouseMode_ = 0;
    VTermScreenCallbacks callbacks_{};
};

std::string utf8(char32_t c);

// For what the terminal does not show.
using testing_pc::eventually;

}  // namespace testing_terminal
