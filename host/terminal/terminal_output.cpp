/*
 * Queues bytes for the terminal and writes them through a non-blocking descriptor. send() appends
 * and flush() writes from sent_ onwards; what a full terminal refuses stays queued until flush()
 * is called again. finish() replaces the queue and waits in poll() for room.
 */
#include "host/terminal/terminal_output.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace host::terminal {

namespace {

// The terminal on standard output, opened again: its modes are its own.
int openTerminal()
{
    // O_NONBLOCK belongs to the open file description, which dup() would share with standard
    // output; a new open does not.
    constexpr int kFlags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    if (const char* name = ::ttyname(STDOUT_FILENO)) {
        if (const int fd = ::open(name, kFlags); fd >= 0) return fd;
    }
    return ::open("/proc/self/fd/1", kFlags);
}

constexpr char kCancel = 0x18;

}  // namespace

TerminalOutput::TerminalOutput()
    : fd_(openTerminal())
{
    if (fd_ < 0) throw std::runtime_error("cannot open the terminal for writing");
}

TerminalOutput::~TerminalOutput() { ::close(fd_); }

void TerminalOutput::send(std::string_view bytes)
{
    queued_ += bytes;
    flush();
}

bool TerminalOutput::flush()
{
    while (pending()) {
        const auto n = ::write(fd_, queued_.data() + sent_, queued_.size() - sent_);
        if (n > 0) {
            sent_ += static_cast<std::size_t>(n);
            // If 40 of 100 bytes go out, sent_ is 40 and cut_ true; writing the other 60 clears
            // it.
            cut_ = pending();
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            return false;
        } else {
            // The terminal is gone: nothing will be read.
            sent_ = queued_.size();
        }
    }
    queued_.clear();
    sent_ = 0;
    cut_ = false;
    return true;
}

void TerminalOutput::finish(std::string_view bytes, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Holds one CAN byte after a partial write, otherwise nothing.
    queued_.assign(cut_ ? 1 : 0, kCancel);
    queued_ += bytes;
    sent_ = 0;
    while (!flush()) {
        // Counted anew each round, so partial writes do not extend the limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd out{fd_, POLLOUT, 0};
        ::poll(&out, 1, static_cast<int>(left.count()));
    }
    queued_.clear();
    sent_ = 0;
}

}  // namespace host::terminal
