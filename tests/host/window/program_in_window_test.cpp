// The program itself with --display window under SDL's offscreen driver:
// however it ends, the speaker's WAV file is complete.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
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

TEST(ProgramInWindow, ASignalEndsItByThatSignalWithTheWavFileComplete)
{
    testing_pc::TempDir dir;
    dir.write("TAVO.DOC", testing_pc::lines(100));
    const pid_t pid = start({"--display", "window", "--speaker", "speaker.wav"}, dir.path());
    // Give it the time to open its window and wait for the reader.
    std::this_thread::sleep_for(std::chrono::seconds(1));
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
