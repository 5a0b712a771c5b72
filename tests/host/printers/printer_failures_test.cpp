// Why a file or a command did not take a print job, as the target records
// it for the reader: each cause once, with the system's reason or the
// command's status.

#include "host/printers/printer_targets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <thread>

#include "harness/machine_fixture.h"
#include "host/printers/process_watch.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_pc::TempDir;
using testing_printers::eventually;
using testing_printers::gone;
using testing_printers::pidIn;
using namespace std::chrono_literals;

std::shared_ptr<pc::PrinterTarget> target(const std::string& name, const TempDir& dir)
{
    return host::printerTarget(name, dir.path(), "TAVO.DOC");
}

// Offers the job until the target has taken it all or fails it.
bool sendAll(pc::PrinterTarget& printer, std::string_view job)
{
    bool failed = false;
    EXPECT_TRUE(eventually([&] {
        const auto delivery = printer.send(job);
        job.remove_prefix(delivery.taken);
        failed = delivery.failed;
        return failed || job.empty();
    }));
    return !failed;
}

// Asks until the target has an answer, and not once more: a job's end is
// told once.
pc::JobEnd endWaiting(pc::PrinterTarget& printer)
{
    auto end = pc::JobEnd::NotYet;
    EXPECT_TRUE(eventually([&] { return (end = printer.endJob()) != pc::JobEnd::NotYet; }));
    return end;
}

// One print as the viewer makes it: the check, then the job, given up when
// it fails.
void print(pc::PrinterTarget& printer)
{
    if (printer.status() != pc::kPrinterReady) return;
    if (!sendAll(printer, "Regel\r\n")) {
        printer.abandonJob();
    } else if (printer.endJob() == pc::JobEnd::Failed) {
        printer.abandonJob();
    }
}

class PrinterFailures : public ::testing::Test {
protected:
    void SetUp() override { std::signal(SIGPIPE, SIG_IGN); }
    TempDir dir_;
};

struct FileCase {
    const char* name;
    // The target, made in the test's folder.
    std::function<std::string(const TempDir&)> place;
    std::function<std::string(const std::string& target)> cause;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class FileFailure : public PrinterFailures, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileFailure, IsToldOnceWithTheSystemsReason)
{
    const auto name = GetParam().place(dir_);
    const auto printer = target(name, dir_);
    print(*printer);
    print(*printer);
    EXPECT_THAT(host::failuresOf(*printer)(), ElementsAre(GetParam().cause(name)));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FileFailure,
    ::testing::Values(
        FileCase{"MissingFolder", [](const TempDir& dir) { return (dir.path() / "missing" / "LPT1.PRN").string(); },
                 [](const std::string& file) { return "cannot write to '" + file + "': No such file or directory"; }},
        FileCase{"FifoWithoutReader",
                 [](const TempDir& dir) {
                     const auto fifo = dir.path() / "printer";
                     ::mkfifo(fifo.c_str(), 0600);
                     return fifo.string();
                 },
                 [](const std::string& fifo) { return "'" + fifo + "' does not answer: No such device or address"; }},
        FileCase{
            "FullDevice", [](const TempDir&) { return std::string("/dev/full"); },
            [](const std::string&) { return std::string("cannot write to '/dev/full': No space left on device"); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct CommandCase {
    const char* name;
    std::string command;
    // The test waits for the command to end before it sends the job.
    bool endsFirst;
    std::string says;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class CommandFailure : public PrinterFailures, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandFailure, IsToldWithItsStatus)
{
    const auto& c = GetParam();
    const auto pids = dir_.path() / "pid";
    const std::string command = "echo $$ > '" + pids.string() + "'; " + c.command;
    const auto printer = target("|" + command, dir_);
    // A command that ends without reading may be gone, on a loaded machine,
    // before the first line is sent: the job has failed already then.
    const bool firstTaken = sendAll(*printer, "Regel\r\n");
    if (!c.endsFirst) {
        ASSERT_TRUE(firstTaken);
    }
    ASSERT_TRUE(eventually([&] { return pidIn(pids, 0) > 0; }));
    if (c.endsFirst) {
        ASSERT_TRUE(eventually([&] { return gone(pidIn(pids, 0)); }));
    }
    if (firstTaken && sendAll(*printer, std::string(256 * 1024, 'x'))) {
        EXPECT_EQ(endWaiting(*printer), pc::JobEnd::Failed);
    } else {
        printer->abandonJob();
    }
    EXPECT_THAT(host::failuresOf(*printer)(), ElementsAre("'" + command + "' " + c.says));
    EXPECT_TRUE(eventually([&] { return gone(pidIn(pids, 0)); }));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, CommandFailure,
    ::testing::Values(CommandCase{"ExitStatus", "cat >/dev/null; exit 3", false, "exited with status 3"},
                      CommandCase{"Signal", "cat >/dev/null; kill -KILL $$", false, "was ended by signal 9 (Killed)"},
                      CommandCase{"EndsWithoutReading", "exit 4", true, "exited with status 4"},
                      CommandCase{"StopsReading", "read -r line; exec 0<&-; exec sleep 100", false,
                                  "stopped reading the print job"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterFailures, NoneForJobsThatPrintOrAreGivenUp)
{
    const auto file = target("LPT1.PRN", dir_);
    print(*file);
    EXPECT_THAT(host::failuresOf(*file)(), IsEmpty());

    const auto command = target("|cat >/dev/null", dir_);
    ASSERT_TRUE(sendAll(*command, "Regel\r\n"));
    EXPECT_EQ(endWaiting(*command), pc::JobEnd::Done);
    // Esc while the command takes its time: the group is ended on purpose.
    const auto slow = target("|exec sleep 100", dir_);
    ASSERT_TRUE(sendAll(*slow, "Regel\r\n"));
    slow->abandonJob();
    EXPECT_THAT(host::failuresOf(*command)(), IsEmpty());
    EXPECT_THAT(host::failuresOf(*slow)(), IsEmpty());
}

TEST(PrinterFailuresOf, AnotherKindOfTargetHasNone)
{
    pc::EmptyPort port;
    port.status();
    EXPECT_THAT(host::failuresOf(port)(), IsEmpty());
}

}  // namespace
