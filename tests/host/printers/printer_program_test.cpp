// The program in a real terminal, printing to targets that stall and reading
// a line that does not end: SIGTERM still ends it and gives the terminal
// back, and it holds no descriptor a print command could inherit.

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "harness/machine_fixture.h"
#include "host/printers/process_watch.h"
#include "host/terminal/vterm_session.h"

namespace {

using testing_pc::TempDir;
using testing_printers::eventually;
using testing_printers::gone;
using testing_printers::pidIn;
using testing_terminal::SessionOptions;
using testing_terminal::VtermSession;
using namespace std::chrono_literals;

void expectEndedBySigterm(VtermSession& session)
{
    ASSERT_EQ(::kill(session.pid(), SIGTERM), 0);
    const auto status = session.waitExit(10s);
    ASSERT_TRUE(status) << "SIGTERM did not end the program";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);
    EXPECT_FALSE(session.alternateScreen());
    EXPECT_TRUE(session.cursorVisible());
}

// The flags line of /proc/PID/fdinfo/FD, in octal.
long openFlags(pid_t pid, const std::string& fd)
{
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + fd);
    std::string key;
    while (info >> key) {
        if (key == "flags:") {
            std::string octal;
            info >> octal;
            return std::stol(octal, nullptr, 8);
        }
    }
    return -1;
}

TEST(PrinterProgram, SigtermEndsItWhileACommandTakesNoMoreOfTheJob)
{
    TempDir dir;
    std::string document;
    for (int i = 1; i <= 300; ++i) document += "Regel " + std::to_string(i) + " " + std::string(400, '-') + "\r\n";
    dir.write("TAVO.DOC", document);
    const auto pids = dir.path() / "pids";
    VtermSession session(
        SessionOptions{{TAVODOC_PROGRAM_PATH, "--lpt1", "|echo $$ > '" + pids.string() + "'; exec sleep 100"},
                       {{"TERM", "xterm-256color"}},
                       25,
                       80,
                       dir.path().string()});
    ASSERT_TRUE(session.waitForText("Regelnr:   1/300"));
    session.character('p');
    ASSERT_TRUE(session.waitForText("Printen: TAVO.DOC", 20s));
    ASSERT_TRUE(eventually([&] { return pidIn(pids, 0) > 0; }));
    const auto command = pidIn(pids, 0);
    session.settle(300ms);

    // Descriptors this test holds without close-on-exec reach the program
    // from outside; every other one the program opened itself.
    const auto inherited = [](int fd) {
        return fd <= 2 || (::fcntl(fd, F_GETFD) >= 0 && !(::fcntl(fd, F_GETFD) & FD_CLOEXEC));
    };
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(session.pid()) + "/fd")) {
        const auto fd = entry.path().filename().string();
        if (inherited(std::stoi(fd))) continue;
        EXPECT_TRUE(openFlags(session.pid(), fd) & O_CLOEXEC) << "descriptor " << fd;
    }
    expectEndedBySigterm(session);
    EXPECT_TRUE(eventually([&] { return gone(command); }));
}

TEST(PrinterProgram, SigtermEndsItWhileItReadsALineThatDoesNotEnd)
{
    TempDir dir;
    // A terabyte of one line, without the disk space: reading it whole
    // would take minutes.
    const auto document = dir.path() / "TAVO.DOC";
    {
        std::ofstream(document).put('x');
    }
    if (::truncate(document.c_str(), 1LL << 40) != 0) GTEST_SKIP() << "no sparse file of a terabyte here";
    VtermSession session(
        SessionOptions{{TAVODOC_PROGRAM_PATH}, {{"TERM", "xterm-256color"}}, 25, 80, dir.path().string()});
    ASSERT_TRUE(session.waitForText("Inlezen: TAVO.DOC"));
    session.settle(200ms);
    expectEndedBySigterm(session);
}

}  // namespace
