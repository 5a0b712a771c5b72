// The speaker with the terminal display: recorded to a WAV file, and on the
// host's sound output, whose libraries print nothing on the reader's screen
// while it opens (or fails to, with no sound card) and are never loaded by
// the viewer itself: a speaker program of its own plays the sound.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <system_error>

#include "app/speaker_children.h"
#include "harness/machine_fixture.h"
#include "host/sound/wav_analysis.h"
#include "host/terminal/vterm_session.h"

namespace {

using testing_terminal::SessionOptions;
using testing_terminal::VtermSession;

void leaveTheViewer(VtermSession& session)
{
    session.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(session.waitForText("Wilt U echt terug naar de KEP Desktop?"));
    session.character('J');
    const auto status = session.waitExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

TEST(SpeakerInTerminal, WavFileHoldsTheSweepsOfTheHelpWindow)
{
    testing_pc::TempDir dir;
    std::filesystem::copy_file(std::filesystem::path(TAVODOC_EXAMPLES_DIR) / "TAVO.DOC", dir.path() / "TAVO.DOC");
    VtermSession session(SessionOptions{
        {TAVODOC_PROGRAM_PATH, "--speaker", "tavo.wav"}, {{"TERM", "xterm-256color"}}, 25, 80, dir.path()});
    ASSERT_TRUE(session.waitForText("Regelnr:   1/237"));
    session.key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
    ASSERT_TRUE(session.waitForText("<G>eluid"));
    // Long enough for the sweep to have sounded before the next.
    session.settle(std::chrono::milliseconds(300));
    session.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(session.waitFor([&session] { return session.screenText().find("<G>eluid") == std::string::npos; }));
    session.settle(std::chrono::milliseconds(300));
    leaveTheViewer(session);

    const auto wav = testing_sound::readWav(dir.path() / "tavo.wav");
    ASSERT_EQ(wav.problem, "");
    // The help opens with the rising sweep and closes with the falling one;
    // the question before leaving is a window too.
    const auto found = testing_sound::bursts(wav.samples);
    ASSERT_GE(found.size(), 2u);
    const auto opening = testing_sound::tonesIn(wav.samples, found[0]);
    const auto closing = testing_sound::tonesIn(wav.samples, found[1]);
    ASSERT_EQ(opening.size(), 6u);
    ASSERT_EQ(closing.size(), 6u);
    EXPECT_NEAR(opening.front().frequency, 500, 5);
    EXPECT_NEAR(closing.front().frequency, 1500, 15);
}

TEST(SpeakerInTerminal, HostSoundLeavesTheScreenToThePc)
{
    testing_pc::TempDir dir;
    std::filesystem::copy_file(std::filesystem::path(TAVODOC_EXAMPLES_DIR) / "TAVO.DOC", dir.path() / "TAVO.DOC");
    VtermSession session(
        SessionOptions{{TAVODOC_PROGRAM_PATH, "--speaker", "auto"}, {{"TERM", "xterm-256color"}}, 25, 80, dir.path()});
    ASSERT_TRUE(session.waitForText("Regelnr:   1/237"));
    leaveTheViewer(session);
    // Only the farewell stands in the terminal: nothing the sound
    // libraries said while the output was opened.
    EXPECT_EQ(session.rowText(0), "Eigenlijk nu terug naar KEP Desktop...");
    EXPECT_EQ(session.output().find("ALSA"), std::string::npos);
    for (int row = 1; row < 25; ++row) EXPECT_EQ(session.rowText(row), "") << row;
}

bool mapsSoundLibraries(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("libSDL2") != std::string::npos || line.find("libpulse") != std::string::npos) return true;
    return false;
}

// The threads of a process: a speaker with its output open has SDL's
// audio thread besides its own.
std::size_t threadsOf(pid_t pid)
{
    std::error_code error;
    const std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
    return error ? 0 : static_cast<std::size_t>(std::distance(tasks, std::filesystem::directory_iterator{}));
}

// A window's sweep starts a speaker program, which closes its output a
// second or so after it, SDL's audio thread and all; the next sweep, a
// moment later, is played by the same speaker. The viewer never maps SDL or
// a sound server's libraries.
TEST(SpeakerInTerminal, HostSoundKeepsOneSpeakerThatClosesItsOutputAtRest)
{
    testing_pc::TempDir dir;
    std::filesystem::copy_file(std::filesystem::path(TAVODOC_EXAMPLES_DIR) / "TAVO.DOC", dir.path() / "TAVO.DOC");
    VtermSession session(SessionOptions{{TAVODOC_PROGRAM_PATH, "--speaker", "auto"},
                                        {{"TERM", "xterm-256color"}, {"SDL_AUDIODRIVER", "dummy"}},
                                        25,
                                        80,
                                        dir.path()});
    ASSERT_TRUE(session.waitForText("Regelnr:   1/237"));
    const auto speakers = [&session] { return testing_app::childrenOf(session.pid()); };
    EXPECT_TRUE(speakers().empty());
    std::vector<pid_t> seen;
    for (const auto key : {static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)), VTERM_KEY_ESCAPE}) {
        session.key(key);
        ASSERT_TRUE(session.waitFor([&] { return speakers().size() == 1; }));
        seen.push_back(speakers()[0]);
        // Open for the sweep and a second after it.
        ASSERT_TRUE(session.waitFor([&] { return threadsOf(seen.back()) > 1; }));
        ASSERT_TRUE(session.waitFor([&] { return threadsOf(seen.back()) == 1; }));
        EXPECT_FALSE(mapsSoundLibraries(session.pid()));
    }
    EXPECT_EQ(seen[0], seen[1]);
    leaveTheViewer(session);
}

}  // namespace
