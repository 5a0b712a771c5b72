#pragma once
// The signals that end the program while a display has taken over the
// host's screen. SIGINT, SIGTERM, SIGHUP and SIGQUIT are noted and wake the
// display, which unwinds the program so the terminal (or window) is given
// back before the process dies of the signal. Crash signals write the
// display's restoring text to its terminal as best they can.

#include <exception>
#include <string>

namespace pc {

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

// Signal dispositions are process-wide, so only one guard may exist.
class SignalGuard {
public:
    // `reset` is what a crash handler writes to the terminal before dying;
    // a display without a terminal passes -1.
    SignalGuard(const std::string& reset, int terminalFd);
    ~SignalGuard();
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

    // Readable when a signal has come; for poll().
    int wakeFd() const;
    // Throws HostSignal when an ending signal has come.
    void check() const;
};

// Ends the process by the signal, with its default action.
[[noreturn]] void dieBy(int number);

}  // namespace pc
