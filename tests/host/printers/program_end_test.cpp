// However the program goes while a print command reads a job that is not
// whole, the command's group is gone before it could read the job to an
// end, and no member is left behind.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "harness/machine_fixture.h"
#include "host/posix/host_signals.h"
#include "host/printers/printer_targets.h"
#include "host/printers/process_watch.h"

namespace {

using testing_pc::TempDir;
using testing_printers::eventually;
using testing_printers::gone;
using testing_printers::pidIn;
using testing_printers::slurp;

// A job file that holds exactly this shows that cat passed the bytes on and that the echo after it
// never ran.
constexpr const char* kPart = "part of a job\r\n";

// A command that marks a job it has read to its end as whole, with a
// member of its group that outlives it unless it is ended.
std::string command(const TempDir& dir, bool ignoresSigterm)
{
    const auto in = [&](const char* name) { return "'" + (dir.path() / name).string() + "'"; };
    // The trap comes first so that the sleep and the cat inherit the ignored SIGTERM. The echo
    // runs as soon as cat sees the end of its input, so "whole" appears if the pipe is closed
    // while the shell still lives.
    return std::string(ignoresSigterm ? "trap '' TERM; " : "") + "sleep 100 & echo $$ $! > " + in("pids") +
           "; cat >> " + in("job") + "; echo whole >> " + in("job");
}

enum class WayOut { Exit, ExitOnAnotherThread, QuickExit, UncaughtException, Crash };

struct EndCase {
    const char* name;
    WayOut way;
    bool ignoresSigterm;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

// Each way must end the process by itself. Coming out of the switch gives status 99, which the
// parent counts as a failed start.
[[noreturn]] void goBy(WayOut way)
{
    switch (way) {
    // std::exit runs the exit handlers but not the destructors of locals, so the caller's printer
    // is not destroyed on this way out.
    case WayOut::Exit: std::exit(0);
    case WayOut::ExitOnAnotherThread:
        // As Xlib's handler of a lost server does, on whatever thread.
        std::thread([] { std::exit(1); }).join();
        break;
    // Skips the handlers of std::exit and the destructors of statics; only those registered for a
    // quick exit run.
    case WayOut::QuickExit: std::quick_exit(0);
    // An exception that leaves a thread's function ends the program through std::terminate. Thrown
    // on the test's own thread, GoogleTest could catch it first.
    case WayOut::UncaughtException: std::thread([] { throw std::runtime_error("nobody catches this"); }).join(); break;
    case WayOut::Crash: {
        // The crash is intended, so it should leave no core file.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        static host::SignalGuard guard("", -1);
        std::raise(SIGSEGV);
        break;
    }
    }
    ::_exit(99);
}

class ProgramGoing : public ::testing::TestWithParam<EndCase> {};

TEST_P(ProgramGoing, LeavesNoMemberOfTheCommandsGroupAndNoJobReadAsWhole)
{
    TempDir dir;
    const auto pids = dir.path() / "pids";
    // The way out is taken in a child, so that the test itself survives to look at what is left of
    // the command.
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        std::signal(SIGPIPE, SIG_IGN);
        auto printer = std::make_shared<host::PipePrinter>(command(dir, GetParam().ignoresSigterm));
        // The child reports its own trouble through _exit, with 98 for a job not taken and 97 for
        // a command that did not get going; _exit also keeps it from running the exit handlers.
        if (printer->send(kPart).taken != std::string_view(kPart).size()) ::_exit(98);
        // Waits until cat has written the part and the sleep's id is known, so that the program
        // goes while the command is in the middle of the job.
        if (!eventually([&] { return pidIn(pids, 1) > 0 && slurp(dir.path() / "job") == kPart; })) ::_exit(97);
        goBy(GetParam().way);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    // The intended ways end with status 0 or 1 or by a signal, so 97 and above are left for the
    // child's own reports.
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) >= 97) << "the job did not start";
    const auto shell = pidIn(pids, 0), member = pidIn(pids, 1);
    // Five seconds is far less than the 100 of the sleep, so a member that is gone was ended and
    // did not finish by itself.
    EXPECT_TRUE(eventually([&] { return gone(shell) && gone(member); }, std::chrono::seconds(5)));
    EXPECT_EQ(slurp(dir.path() / "job"), kPart);
    // Keeps a failed test from leaving the sleep behind.
    if (!gone(member)) ::kill(member, SIGKILL);
}

// All but the first case ignore SIGTERM, so their groups go only by a signal that cannot be
// ignored.
INSTANTIATE_TEST_SUITE_P(WaysOut, ProgramGoing,
                         ::testing::Values(EndCase{"Exit", WayOut::Exit, false},
                                           EndCase{"ExitIgnoringSigterm", WayOut::Exit, true},
                                           EndCase{"ExitOnAnotherThread", WayOut::ExitOnAnotherThread, true},
                                           EndCase{"QuickExit", WayOut::QuickExit, true},
                                           EndCase{"UncaughtException", WayOut::UncaughtException, true},
                                           EndCase{"Crash", WayOut::Crash, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramEnd, AJobGivenUpIsNeverReadToItsEnd)
{
    TempDir dir;
    const auto pids = dir.path() / "pids";
    std::signal(SIGPIPE, SIG_IGN);
    {
        host::PipePrinter printer(command(dir, true));
        EXPECT_EQ(printer.send(kPart).taken, std::string_view(kPart).size());
        ASSERT_TRUE(eventually([&] { return pidIn(pids, 1) > 0 && slurp(dir.path() / "job") == kPart; }));
        printer.abandonJob();
    }
    // Asked once, without polling: the shell must be gone by the time the printer is destroyed,
    // while the member may take a little longer.
    EXPECT_TRUE(gone(pidIn(pids, 0)));
    EXPECT_TRUE(eventually([&] { return gone(pidIn(pids, 1)); }, std::chrono::seconds(5)));
    EXPECT_EQ(slurp(dir.path() / "job"), kPart);
}

TEST(ProgramEnd, AWholeJobIsLeftToTheCommandToFinish)
{
    TempDir dir;
    const auto done = dir.path() / "done";
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        // The pause of 0.3 s lets the command outlast the program, so "whole" can be written only
        // if the command is left running.
        auto printer =
            std::make_shared<host::PipePrinter>("cat > /dev/null; sleep 0.3; echo whole > '" + done.string() + "'");
        printer->send(kPart);
        // NotYet is the answer this test needs: the job is complete but the command has not ended
        // when the program exits.
        if (printer->endJob() != pc::JobEnd::NotYet) ::_exit(98);
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(eventually([&] { return slurp(done) == "whole\n"; }, std::chrono::seconds(5)));
}

}  // namespace
