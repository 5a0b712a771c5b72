#pragma once
// The way out to the terminal: a description of its own for the terminal on
// standard output, whose writes never block. What the terminal does not take
// yet waits here; a terminal that stops reading delays the screen, never the
// program. Standard input and output keep their own (blocking) modes.

#include <chrono>
#include <string>
#include <string_view>

namespace host::terminal {

class TerminalOutput {
public:
    // Throws std::runtime_error if the terminal cannot be opened anew.
    TerminalOutput();
    ~TerminalOutput();
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;

    int fd() const { return fd_; }
    // Queues the bytes and writes what the terminal takes now.
    void send(std::string_view bytes);
    // Writes what the terminal takes now; true when nothing is left.
    bool flush();
    bool pending() const { return sent_ < queued_.size(); }
    // Drops what is still queued and writes `bytes`, giving up when the
    // terminal has not taken them within `limit`. A sequence cut short by
    // the drop is cancelled first, so the terminal reads `bytes` as meant.
    void finish(std::string_view bytes, std::chrono::milliseconds limit);

private:
    int fd_ = -1;
    std::string queued_;
    std::size_t sent_ = 0;
    // Part of a write went out: the terminal may be inside a sequence.
    bool cut_ = false;
};

}  // namespace host::terminal
