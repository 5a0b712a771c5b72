// The program itself with --display window under SDL's offscreen driver:
// however it ends, the speaker's WAV file is complete.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "harness/viewer_session.h"
#include "host/sound/wav_analysis.h"

namespace {

pid_t start(const std::vector<std::string>& arguments, const std::filesystem::path& folder)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        if (!std::freopen("/dev/null", "w", stdout)) ::_exit(126);
        std::vector<char*> argv{const_cast<char*>(TAVODOC_PROGRAM_PATH)};
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(TAVODOC_PROGRAM_PATH, argv.data());
        ::_exit(127);
    }
    return pid;
}

// Watches a folder for a file in it being closed after reading.
class ReadWatch {
public:
    explicit ReadWatch(const std::filesystem::path& folder)
        : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        ::inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_NOWRITE);
    }
    ~ReadWatch() { ::close(fd_); }
    ReadWatch(const ReadWatch&) = delete;
    ReadWatch& operator=(const ReadWatch&) = delete;

    // Waits, for at most ten seconds, until `name` has been read.
    bool waitFor(const std::string& name)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            alignas(inotify_event) char buffer[4096];
            for (auto n = ::read(fd_, buffer, sizeof buffer); n > 0; n = ::read(fd_, buffer, sizeof buffer)) {
                for (char* at = buffer; at < buffer + n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(at);
                    if (event->len > 0 && name == event->name) return true;
                    at += sizeof(inotify_event) + event->len;
                }
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd readable{fd_, POLLIN, 0};
            ::poll(&readable, 1, static_cast<int>(left.count()));
        }
    }

private:
    int fd_;
};

TEST(ProgramInWindow, ASignalEndsItByThatSignalWithTheWavFileComplete)
{
    testing_pc::TempDir dir;
    dir.write("TAVO.DOC", testing_pc::lines(100));
    ReadWatch reads(dir.path());
    const pid_t pid = start({"--display", "window", "--speaker", "speaker.wav"}, dir.path());
    // Once the viewer has read its document the window is open and the
    // signals are taken; the run then lasts half a second more, which the
    // recording must hold.
    const bool read = reads.waitFor("TAVO.DOC");
    if (!read) ::kill(pid, SIGKILL);
    ASSERT_TRUE(read) << "the viewer never read its document";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    const auto wav = testing_sound::readWav(dir.path() / "speaker.wav");
    EXPECT_EQ(wav.problem, "");
    // Silence up to the moment it ended.
    EXPECT_GT(wav.samples.size(), 48000u / 2);
}

TEST(ProgramInWindow, HeadlessRunRecordsItsSpeakerInVirtualTime)
{
    testing_pc::TempDir dir;
    dir.write("TAVO.DOC", testing_pc::lines(10));
    const pid_t pid = start({"--display", "headless", "--speaker", "speaker.WAV"}, dir.path());
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testing_sound::readWav(dir.path() / "speaker.WAV").problem, "");
}

}  // namespace
