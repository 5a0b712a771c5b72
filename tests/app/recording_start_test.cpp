// --speaker FILE.wav from the outside: a start that is refused costs the
// reader no file, a name that is no plain file is refused before anything
// happens, and a recording that a full disk stops says so at the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/program_run.h"
#include "harness/machine_fixture.h"
#include "host/sound/wav_analysis.h"
#include "host/terminal/vterm_session.h"

namespace {

using testing_app::runProgram;

// Written to keep.wav before a run and compared with it afterwards, so a file that was emptied,
// cut short or written over shows up.
constexpr const char* kKept = "the reader's own recording";

// A file that cannot be opened reads as an empty string, so a comparison with kKept fails for a
// deleted file as well as for a changed one.
std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RefusedStart {
    const char* name;
    std::vector<std::string> arguments;
    const char* says;
};

void PrintTo(const RefusedStart& c, std::ostream* os) { *os << c.name; }

class RefusedStartKeepsTheFile : public ::testing::TestWithParam<RefusedStart> {};

// Each case fails for a reason other than the recording, whose name is a good one here. The file
// must survive although the command line asked to record over it.
TEST_P(RefusedStartKeepsTheFile, AndLeavesNothingBesideIt)
{
    testing_pc::TempDir dir;
    dir.write("TAVO.DOC", "Regel\r\n");
    dir.write("keep.wav", kKept);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    // With the three display variables gone, a window finds no desktop even when the tests are
    // started from one. The arguments are copied because the parameter is const and the speaker
    // pair is added at the end.
    auto arguments = GetParam().arguments;
    arguments.insert(arguments.end(), {"--speaker", "keep.wav"});
    const auto run = runProgram(arguments, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_EQ(contents(dir.path() / "keep.wav"), kKept);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / ".keep.wav"));
    // The two files are TAVO.DOC and keep.wav, as written above. The count catches a leftover
    // under any name, where the check before it knows only one; the iterator lists names that
    // begin with a dot too.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 2u);
}

INSTANTIATE_TEST_SUITE_P(Starts, RefusedStartKeepsTheFile,
                         ::testing::Values(RefusedStart{"NoTerminal", {}, "terminal"},
                                           RefusedStart{"NoDesktopForTheWindow", {"--display", "window"}, "no desktop"},
                                           RefusedStart{"NoDrive", {"--drive", "missing-folder"}, "missing-folder"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedName {
    const char* name;
    // Puts the object under test at the path it is given. A plain function pointer is enough,
    // since the lambdas below capture nothing.
    void (*make)(const std::filesystem::path& at);
    // The words the error message puts after "it is".
    const char* kind;
};

void PrintTo(const RefusedName& c, std::ostream* os) { *os << c.name; }

class RefusedRecordingAtTheStart : public ::testing::TestWithParam<RefusedName> {};

// One line and exit 2, even with a display that would start: a FIFO with
// no reader does not hang the program, a link's target stays as it was.
TEST_P(RefusedRecordingAtTheStart, OneLineAndExitTwo)
{
    testing_pc::TempDir dir;
    dir.write("TAVO.DOC", "Regel\r\n");
    dir.write("keep.wav", kKept);
    // The Symlink case needs keep.wav to be there already. Its target is relative, so it is looked
    // up in the link's own folder, not in the one the test runs in.
    GetParam().make(dir.path() / "speaker.wav");
    const auto run = runProgram({"--display", "headless", "--speaker", "speaker.wav"}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Compared whole, so a second line would fail the test. For the Fifo case it reads "tavodoc:
    // cannot record to 'speaker.wav': it is a FIFO; give a plain file".
    EXPECT_EQ(run.err, std::string("tavodoc: cannot record to 'speaker.wav': it is ") + GetParam().kind +
                           "; give a plain file\n");
    // In the Symlink case this file is what speaker.wav points to, so a recording that followed
    // the link would show here.
    EXPECT_EQ(contents(dir.path() / "keep.wav"), kKept);
}

INSTANTIATE_TEST_SUITE_P(
    Names, RefusedRecordingAtTheStart,
    ::testing::Values(RefusedName{"Symlink", [](const auto& at) { std::filesystem::create_symlink("keep.wav", at); },
                                  "a symbolic link"},
                      RefusedName{"LinkToADevice",
                                  [](const auto& at) { std::filesystem::create_symlink("/dev/full", at); },
                                  "a symbolic link"},
                      RefusedName{"Fifo", [](const auto& at) { ::mkfifo(at.c_str(), 0600); }, "a FIFO"},
                      RefusedName{"Folder", [](const auto& at) { std::filesystem::create_directory(at); }, "a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// A 1 MiB tmpfs of this test's own, with room for the header and little
// more: the help window's sweep fills it.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: first a mount namespace of its own, then every mount in it made
        // private, so that the tmpfs mounted last does not spread to the rest of the system. The
        // viewer started later inherits the namespace and sees the same small disk.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tavodoc-full", dir_.path().c_str(), "tmpfs", 0, "size=1m") != 0) {
            GTEST_SKIP() << "no tmpfs of its own here (needs to be root)";
        }
        std::filesystem::copy_file(std::filesystem::path(TAVODOC_EXAMPLES_DIR) / "TAVO.DOC", dir_.path() / "TAVO.DOC");
        std::ofstream filler(dir_.path() / "filler", std::ios::binary);
        const std::string page(4096, 'x');
        // The flush sends each page to the file at once, so the loop ends at the write that no
        // longer fits and not at some later one.
        while (filler.write(page.data(), page.size()) && filler.flush()) {}
        filler.close();
        // Room for a page: the header's.
        std::filesystem::resize_file(dir_.path() / "filler", std::filesystem::file_size(dir_.path() / "filler") - 4096);
    }
    // Detaching works even while something still holds a file open there. It has to come before
    // dir_ is destroyed, as a folder that is still a mount point cannot be removed. After a skip
    // there may be nothing to unmount, and the result is ignored.
    void TearDown() override { ::umount2(dir_.path().c_str(), MNT_DETACH); }

    testing_pc::TempDir dir_;
};

TEST_F(FullDisk, EndsTheRecordingWithAValidFileAndSaysWhereAndWhyWithStatusOne)
{
    using testing_terminal::SessionOptions;
    testing_terminal::VtermSession session(SessionOptions{
        {TAVODOC_PROGRAM_PATH, "--speaker", "tavo.wav"}, {{"TERM", "xterm-256color"}}, 25, 80, dir_.path()});
    ASSERT_TRUE(session.waitForText("Regelnr:   1/237"));
    session.key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
    ASSERT_TRUE(session.waitForText("<G>eluid"));
    // The viewer goes on after the recording stopped.
    session.key(VTERM_KEY_ESCAPE);
    // The second Escape is held back until the help window is gone, so that it goes to the viewer
    // and brings up the question.
    ASSERT_TRUE(session.waitFor([&session] { return session.screenText().find("<G>eluid") == std::string::npos; }));
    session.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(session.waitForText("Wilt U echt terug naar de KEP Desktop?"));
    session.character('J');
    const auto status = session.waitExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status));
    // Status 1 sets this run apart from a refused start, which ends with 2: the viewer ran to its
    // normal end and only the recording failed.
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    const auto said = session.output().find("tavodoc: the recording in 'tavo.wav' stopped after ");
    ASSERT_NE(said, std::string::npos) << session.output();
    // The search begins at the message found above, so the reason has to follow it.
    EXPECT_NE(session.output().find(": No space left on device", said), std::string::npos);

    const auto wav = testing_sound::readWav(dir_.path() / "tavo.wav");
    EXPECT_EQ(wav.problem, "");
    // A header of 44 bytes and two bytes a sample: 1000 samples make 2044 bytes. Half a sample
    // left at the end by the full disk would break the sum.
    EXPECT_EQ(std::filesystem::file_size(dir_.path() / "tavo.wav"), 44 + 2 * wav.samples.size());
}

}  // namespace
