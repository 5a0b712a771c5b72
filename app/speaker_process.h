#pragma once
// The speaker program (tavodoc-speaker) as a child of the viewer: its
// standard input and output are one socket, the viewer's end of which is
// socket(). It runs in a process group of its own, so that the terminal's
// Ctrl+C and Ctrl+Z do not reach it, with the signals as a program starts
// with them, no file of the viewer's but the socket, and standard error
// going nowhere.

#include <filesystem>
#include <sys/types.h>

#include "host/speaker_protocol/speaker_protocol.h"

namespace app {

class SpeakerProcess {
public:
    // Starts the program; running() says whether it could be.
    explicit SpeakerProcess(const std::filesystem::path& program);
    // Kills and reaps a child still there.
    ~SpeakerProcess();
    SpeakerProcess(const SpeakerProcess&) = delete;
    SpeakerProcess& operator=(const SpeakerProcess&) = delete;

    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    int socket() const { return socket_; }
    // Readable once the speaker has ended, for poll(): whatever else still
    // holds its end of the socket (a process it started, say).
    int endedFd() const { return pidFd_; }

    // Hands the record over without waiting; false where the speaker cannot
    // take it whole now: gone, or not reading.
    bool send(const host::speaker::Record& record);
    // The speaker reads the end of its input.
    void shutDown();
    // Silences it at once.
    void kill();
    // Waits for it to end, once it has or is about to, and reaps it.
    void reap();

private:
    pid_t pid_ = -1;
    int pidFd_ = -1;
    int socket_ = -1;
};

}  // namespace app
