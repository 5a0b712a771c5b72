#pragma once
// SDL, started for the part of it a host device needs (the window's video,
// the speaker's audio), with its own signal handlers off: the host's ending
// signals belong to the display. What the libraries under SDL print on
// standard error while it starts never reaches the reader's terminal.

#include <string>

namespace host::sdl {

enum class Part { Video, Audio };

class SdlPart {
public:
    // Starts the part; ok() says whether that worked, error() why not.
    explicit SdlPart(Part part);
    // Stops the part, and SDL with the last part still running.
    ~SdlPart();
    SdlPart(const SdlPart&) = delete;
    SdlPart& operator=(const SdlPart&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    unsigned flag_;
    bool ok_ = false;
    std::string error_;
};

// Standard error goes nowhere while one of these exists: for the moments
// SDL opens a device, when sound and display libraries report their
// searches there. Not for use while other threads may write to it.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace host::sdl
