#pragma once
// The signals that end the program while a display has taken over the
// host's screen. Every signal whose default action ends the process is
// noted and wakes the display, which unwinds the program so the terminal
// (or window) is given back before the process dies of that signal. Crash
// signals kill the print commands reading a cut job and write the display's
// restoring text to its terminal as best they can. A terminal display also takes a resize and Ctrl+Z as events.

#include <csignal>
#include <exception>
#include <string>

namespace host {

class HostSignal : public std::exception {
public:
    explicit HostSignal(int number)
        : number_(number)
    {
    }
    int number() const { return number_; }
    const char* what() const noexcept override { return "ended by a signal"; }

private:
    int number_;
};

// The signals of a fault in the program itself.
inline constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Signal dispositions are process-wide, so only one guard may exist: a
// second one is refused with std::logic_error while the first is in place.
class SignalGuard {
public:
    // `reset` is what a crash handler writes to the terminal before dying;
    // a display without a terminal passes -1. With `terminalEvents`, a
    // resize (SIGWINCH) and a request to stop (SIGTSTP) are noted for
    // takeResize() and takeStop() instead of taking their default action.
    SignalGuard(const std::string& reset, int terminalFd, bool terminalEvents = false);
    ~SignalGuard();
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

    // Readable when a signal has come; for poll().
    int wakeFd() const;
    // Empties wakeFd(), before the signals that came are looked at.
    void clearWake();
    // Whether the display has the terminal: said before it changes the
    // terminal and after it has given it back, so that a crash before or
    // after leaves the terminal as it is.
    void terminalTaken(bool taken);
    // Throws HostSignal when an ending signal has come.
    void check() const;
    // Whether the terminal was resized, or asked to stop, since the last call.
    bool takeResize();
    bool takeStop();
    // Stops the process as Ctrl+Z does; returns once it is continued.
    void stop();
};

// Ends the process by the signal, with its default action.
[[noreturn]] void dieBy(int number);

}  // namespace host
