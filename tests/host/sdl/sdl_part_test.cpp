// SDL started for a host device connects to the session bus the reader's
// environment names, and where none is named it starts no bus of its own
// (the bus library's dbus-launch --autolaunch, whose daemon would outlive
// the program). The programs started afterwards see the environment as it
// was. The start is traced from outside for the programs it runs.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "harness/machine_fixture.h"
#include "host/drives/disk_images.h"

namespace {

struct Traced {
    int status = -1;
    std::string out;
    std::string programsRun;
};

// Runs the command under strace, which logs every program it executes.
Traced traced(const testing_pc::TempDir& dir, std::vector<std::string> command, const char* bus)
{
    const auto log = dir.path() / "execve.log", out = dir.path() / "out";
    std::vector<std::string> argv{"strace", "-f", "-qq", "-e", "trace=execve", "-o", log.string()};
    argv.insert(argv.end(), command.begin(), command.end());
    std::vector<char*> pointers;
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int written = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || written < 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(written, 1);
        ::dup2(written, 2);
        if (bus) {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", bus, 1);
        } else {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        // The bus library starts a bus of its own only for a program on an
        // X display; which one does not matter to it.
        ::setenv("DISPLAY", ":65000", 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execvp("strace", pointers.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {}
    Traced run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = testing_drives::slurp(out);
    run.programsRun = testing_drives::slurp(log);
    return run;
}

bool straceTraces(const testing_pc::TempDir& dir) { return traced(dir, {"true"}, nullptr).status == 0; }

struct BusCase {
    const char* name;
    const char* part;
    const char* readersBus;  // nullptr: none named
};

void PrintTo(const BusCase& c, std::ostream* os) { *os << c.name; }

class SdlStart : public ::testing::TestWithParam<BusCase> {};

TEST_P(SdlStart, StartsNoSessionBusAndLeavesTheReadersAsItWas)
{
    testing_pc::TempDir dir;
    if (!straceTraces(dir)) GTEST_SKIP() << "strace cannot trace here";
    const auto& c = GetParam();
    const auto run = traced(dir, {TAVODOC_SDL_START_PROBE_PATH, c.part}, c.readersBus);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, std::string("started ") + (c.readersBus ? c.readersBus : "-") + "\n");
    EXPECT_EQ(run.programsRun.find("dbus-launch"), std::string::npos) << run.programsRun;
}

INSTANTIATE_TEST_SUITE_P(Parts, SdlStart,
                         ::testing::Values(BusCase{"VideoWithoutABus", "video", nullptr},
                                           BusCase{"AudioWithoutABus", "audio", nullptr},
                                           BusCase{"VideoWithTheReadersBus", "video", "unix:path=/nonexistent/bus"},
                                           BusCase{"AudioWithTheReadersBus", "audio", "unix:path=/nonexistent/bus"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
