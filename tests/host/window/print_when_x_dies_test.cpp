// The program in a window printing to a command when its X server dies: Xlib
// ends the program, and the print command's process group goes with it, so a
// cut-off job is never finished as if it were whole.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "harness/eventually.h"
#include "harness/machine_fixture.h"
#include "host/window/private_xvfb.h"

namespace {

using namespace std::chrono_literals;
using testing_window::PrivateXvfb;

using testing_pc::eventually;

pid_t readPid(const std::filesystem::path& file)
{
    std::ifstream in(file);
    pid_t pid = 0;
    in >> pid;
    return pid;
}

TEST(PrintWhenXDies, TheCommandsProcessGroupEndsWithTheProgram)
{
    testing_pc::TempDir dir;
    PrivateXvfb xvfb(1024, 768);
    ASSERT_TRUE(xvfb.running());
    const auto pidFile = dir.path() / "command.pid", job = dir.path() / "job";
    // The command takes its job slowly and marks it whole only at its end.
    const std::string command = "|echo $$ > '" + pidFile.string() + "'.new && mv '" + pidFile.string() + ".new' '" +
                                pidFile.string() + "' && while read -r line; do echo \"$line\" >> '" + job.string() +
                                "'; done; echo whole >> '" + job.string() + "'";
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        ::setenv("DISPLAY", xvfb.display().c_str(), 1);
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("WAYLAND_DISPLAY");
        ::execl(TAVODOC_PROGRAM_PATH, TAVODOC_PROGRAM_PATH, "--display", "window", "--speaker", "off", "--drive",
                TAVODOC_EXAMPLES_DIR, "--lpt1", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // P, sent to the window once it has the focus.
    const std::string press = "DISPLAY=" + xvfb.display() +
                              " xdotool search --sync --name 'TAVO.DOC' windowfocus --sync key --delay 50 p p p";
    ASSERT_TRUE(eventually(
        [&] {
            std::system(press.c_str());
            return std::filesystem::exists(pidFile);
        },
        20s));
    const pid_t group = readPid(pidFile);
    ASSERT_GT(group, 1);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(job); }, 20s));

    xvfb.kill();
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    EXPECT_TRUE(eventually([&] { return ::kill(-group, 0) != 0 && errno == ESRCH; }, 20s))
        << "the print command's group outlived the program";
    std::ifstream in(job);
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(printed.find("whole"), std::string::npos) << "a cut job was finished as if whole";
}

}  // namespace
