/*
 * Drives the file and pipe targets against real files, FIFOs, /dev/full and shell commands, and
 * checks what status, send, endJob and abandonJob answer. A send tells the bytes it took apart
 * from its failure flag, so a target that stalls (fewer bytes, no failure) is not mistaken for a
 * broken one. Commands write their process ids to a file in the test's folder; the tests poll that
 * file and then the processes, since a shell starts and ends in its own time. The last tests check
 * which class a target string selects and when a symbolic link in place of the print file is
 * followed.
 */
#include "host/printers/printer_targets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "harness/eventually.h"
#include "harness/machine_fixture.h"
#include "host/cups/cups_printer.h"
#include "host/cups/libcups_queues.h"
#include "host/printers/process_watch.h"

namespace {

using testing_pc::TempDir;
using namespace std::chrono_literals;
using testing_printers::eventually;
using testing_printers::gone;
using testing_printers::pidIn;
using testing_printers::slurp;

// The job end, asked again as the runtime does until the target is done.
pc::JobEnd endWaiting(pc::PrinterTarget& printer)
{
    // NotYet is asked again up to 10000 times with a sleep of 1 ms between, so a command gets at
    // least ten seconds. After that NotYet itself is returned, and the caller's comparison fails
    // instead of the test hanging.
    auto end = printer.endJob();
    for (int i = 0; end == pc::JobEnd::NotYet && i < 10000; ++i) {
        std::this_thread::sleep_for(1ms);
        end = printer.endJob();
    }
    return end;
}

// Offers the bytes until the target stalls or fails; how many it took.
std::size_t sendUntilStalled(pc::PrinterTarget& printer, std::size_t size, bool& failed)
{
    // The job is offered in whole blocks, so size is a bound for the loop and not an exact length:
    // 100 KiB would offer two blocks, 128 KiB.
    const std::string block(64 * 1024, 'x');
    std::size_t taken = 0;
    failed = false;
    while (taken < size) {
        const auto delivery = printer.send(block);
        taken += delivery.taken;
        failed = delivery.failed;
        // A block taken in part counts as a stall, and its rest is not offered again. With the
        // first block whole and 1000 bytes of the second, the result is 65536 + 1000 = 66536.
        if (failed || delivery.taken < block.size()) break;
    }
    return taken;
}

// The aliases give the file and the pipe tests a suite name each on this one fixture. Inside this
// namespace a bare FilePrinter is therefore the fixture, and the class under test needs its host::
// prefix.
class PrinterTargets : public ::testing::Test {
protected:
    // Writing to a pipe whose reader has gone raises SIGPIPE, which by default would end the whole
    // test program. Ignored, it leaves the write to fail with EPIPE, which a target can report.
    void SetUp() override { std::signal(SIGPIPE, SIG_IGN); }
};

using FilePrinter = PrinterTargets;

TEST_F(FilePrinter, EachJobIsAppendedToTheFileCreatedIfMissing)
{
    TempDir dir;
    host::FilePrinter printer(dir.path() / "LPT1.PRN");
    EXPECT_EQ(printer.status(), pc::kPrinterReady);
    // Asking for the status must leave no empty file behind; the file may appear only once there
    // is a job to write.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "LPT1.PRN"));
    EXPECT_EQ(printer.send("first\r\n").taken, 7u);
    EXPECT_EQ(printer.endJob(), pc::JobEnd::Done);
    // The same object takes the second job after endJob, and the first job's bytes must survive
    // it. The counts include the line end: 6 letters and CR LF make 8.
    EXPECT_EQ(printer.send("second\r\n").taken, 8u);
    EXPECT_EQ(printer.endJob(), pc::JobEnd::Done);
    EXPECT_EQ(slurp(dir.path() / "LPT1.PRN"), "first\r\nsecond\r\n");
}

TEST_F(FilePrinter, PlaceThatCannotBeWrittenIsAnIoError)
{
    TempDir dir;
    host::FilePrinter printer(dir.path() / "no-such-folder" / "LPT1.PRN");
    // The status is a set of bits: the error is added to the ready bit and does not replace it, so
    // a comparison with kPrinterReady alone tells the two apart.
    EXPECT_EQ(printer.status(), pc::kPrinterReady | pc::kPrinterIoError);
    EXPECT_TRUE(printer.send("x").failed);
    // A folder exists but cannot be opened for writing, whatever the user's rights, so this case
    // holds for root too.
    std::filesystem::create_directory(dir.path() / "FOLDER.PRN");
    EXPECT_EQ(host::FilePrinter(dir.path() / "FOLDER.PRN").status(), pc::kPrinterReady | pc::kPrinterIoError);
}

TEST_F(FilePrinter, FullDiskFailsTheWrite)
{
    // /dev/full opens like any writable file and refuses each write with "no space left", so the
    // status cannot foresee the failure and only send can tell it.
    host::FilePrinter printer("/dev/full");
    EXPECT_EQ(printer.status(), pc::kPrinterReady);
    EXPECT_TRUE(printer.send("Regel 1\r\n").failed);
}

TEST_F(FilePrinter, FifoWithoutAReaderTimesOutAndOneThatStopsReadingStalls)
{
    TempDir dir;
    const auto fifo = dir.path() / "LPT1.FIFO";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    host::FilePrinter printer(fifo);
    // Opening it must not wait for a reader that never comes.
    EXPECT_EQ(printer.status(), pc::kPrinterReady | pc::kPrinterTimeOut);

    // Without O_NONBLOCK this open would itself wait for a writer, and the printer holds none at
    // this point.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(printer.status(), pc::kPrinterReady);
    // Five bytes go in and the buffer of eight starts as zeros, so what is read back is a
    // terminated string.
    EXPECT_EQ(printer.send("page\f").taken, 5u);
    char got[8] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 5);
    EXPECT_STREQ(got, "page\f");

    // A reader that reads no more: the FIFO fills, then takes nothing, and
    // that is no failure.
    bool failed = true;
    // 16 MiB is far more than a FIFO holds by default, so taking less than that shows that the
    // target stopped at a full FIFO and did not wait in the write.
    const auto taken = sendUntilStalled(printer, 16 * 1024 * 1024, failed);
    EXPECT_FALSE(failed);
    EXPECT_LT(taken, 16u * 1024 * 1024);
    EXPECT_EQ(printer.send("more").taken, 0u);
    ::close(reader);
    // With its only reader closed the full FIFO turns from stalled to broken: the same send that
    // took 0 bytes without failing must now fail.
    EXPECT_TRUE(printer.send("more").failed);
    printer.abandonJob();
}

using PipePrinter = PrinterTargets;

TEST_F(PipePrinter, TheCommandReceivesTheJobWhole)
{
    TempDir dir;
    const auto out = dir.path() / "spooled";
    host::PipePrinter printer("cat > '" + out.string() + "'");
    EXPECT_EQ(printer.status(), pc::kPrinterReady);
    EXPECT_EQ(printer.send("page one\f").taken, 9u);
    EXPECT_EQ(printer.send("page two\f").taken, 9u);
    // Done comes only after the command has ended, so the file can be compared at once, without
    // polling.
    EXPECT_EQ(endWaiting(printer), pc::JobEnd::Done);
    EXPECT_EQ(slurp(out), "page one\fpage two\f");
}

struct FailingCommand {
    const char* name;
    const char* command;
    // It may end before the first byte, on a loaded machine: the byte is
    // refused then.
    bool mayEndFirst = false;
};

class CommandThatFails : public PrinterTargets, public ::testing::WithParamInterface<FailingCommand> {};

TEST_P(CommandThatFails, FailsTheJob)
{
    host::PipePrinter printer(GetParam().command);
    // The commands that begin with cat read until the end of the job, so the byte must be taken
    // and the failure can show only at the job's end. A shell that finds no such command may be
    // gone before the byte is sent.
    const auto sent = printer.send("x");
    EXPECT_TRUE(!sent.failed || GetParam().mayEndFirst);
    // Either way the job fails.
    EXPECT_EQ(endWaiting(printer), pc::JobEnd::Failed);
}

INSTANTIATE_TEST_SUITE_P(FailingCommands, CommandThatFails,
                         ::testing::Values(FailingCommand{"ExitsWithThree", "cat > /dev/null; exit 3"},
                                           FailingCommand{"IsNotThere", "no-such-command-here", true},
                                           FailingCommand{"IsKilledByOthers", "cat > /dev/null; kill -KILL $$"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PipePrinter, CommandThatStopsReadingBreaksThePipe)
{
    host::PipePrinter printer("true");
    // The pipe breaks once the command has ended, however late a loaded
    // machine starts it.
    EXPECT_TRUE(testing_pc::eventually(
        [&] {
            bool failed = false;
            // One try offers a single block. The pipe may still swallow it, or be full and take
            // nothing, while the command has not ended; neither is a failure, so the tries go on
            // until a write meets the closed end.
            sendUntilStalled(printer, 64 * 1024, failed);
            return failed;
        },
        std::chrono::seconds(30)));
    printer.abandonJob();
}

TEST_F(PipePrinter, ACommandThatDoesNotReadStallsTheJobAndGivingUpEndsItsWholeGroup)
{
    TempDir dir;
    const auto pids = dir.path() / "pids";
    // The shell and a member of its pipeline, neither reading the job.
    host::PipePrinter printer("sleep 100 & echo $$ $! > '" + pids.string() + "'; wait");
    bool failed = true;
    const auto taken = sendUntilStalled(printer, 16 * 1024 * 1024, failed);
    EXPECT_FALSE(failed);
    EXPECT_LT(taken, 16u * 1024 * 1024);
    // The shell is still waiting for its sleep, so the job has no end to tell yet.
    EXPECT_EQ(printer.endJob(), pc::JobEnd::NotYet);
    // The command writes $$ and then $! on one line, so once the number at index 1 is there, the
    // one at index 0 is too.
    ASSERT_TRUE(eventually([&] { return pidIn(pids, 1) > 0; }));
    const auto shell = pidIn(pids, 0), member = pidIn(pids, 1);
    printer.abandonJob();
    // The sleep is a background child of the shell. Ending the shell alone would leave it running
    // for its 100 seconds, so both are checked.
    EXPECT_TRUE(eventually([&] { return gone(shell) && gone(member); }));
}

TEST_F(PipePrinter, AGroupThatIgnoresSigtermIsKilled)
{
    TempDir dir;
    const auto pids = dir.path() / "pids";
    // An ignored signal stays ignored in the programs a shell starts, so the sleep withstands
    // SIGTERM as well. The cat ends with its input, and the wait then keeps the shell alive beyond
    // endJob.
    host::PipePrinter printer("trap '' TERM; sleep 100 & echo $$ $! > '" + pids.string() + "'; cat > /dev/null; wait");
    EXPECT_EQ(printer.send("x").taken, 1u);
    ASSERT_TRUE(eventually([&] { return pidIn(pids, 1) > 0; }));
    const auto shell = pidIn(pids, 0), member = pidIn(pids, 1);
    EXPECT_EQ(printer.endJob(), pc::JobEnd::NotYet);
    printer.abandonJob();
    // Long enough for a SIGKILL sent at once to show, and short enough to lie within the grace
    // period.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(gone(member)) << "SIGKILL comes only after the grace period";
    EXPECT_TRUE(eventually([&] { return gone(shell) && gone(member); }));
}

TEST_F(PipePrinter, TheCommandHoldsOnlyItsInputAndDevNull)
{
    TempDir dir;
    const auto listed = dir.path() / "descriptors";
    // A descriptor the program was given without close-on-exec, as a
    // careless parent might leave one.
    const int leaked = ::open("/dev/zero", O_RDONLY);
    ASSERT_GE(leaked, 0);
    // Once it runs, the command has its descriptors listed from outside by
    // a program that writes the list itself, so that the shell opens
    // nothing more meanwhile; the list appears whole.
    const auto part = dir.path() / "descriptors.part";
    host::PipePrinter printer("find /proc/$$/fd -mindepth 1 -fprintf '" + part.string() + "' '%f %l\\n' && mv '" +
                              part.string() + "' '" + listed.string() + "'; exec cat");
    EXPECT_EQ(printer.send("x").taken, 1u);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(listed); }));
    ::close(leaked);
    std::map<int, std::string> held;
    std::istringstream lines(slurp(listed));
    for (std::string line; std::getline(lines, line);) {
        // A line is a descriptor's number and what it links to: "0 pipe:[123]" is split at the
        // first space into 0 and "pipe:[123]".
        const auto space = line.find(' ');
        held[std::stoi(line.substr(0, space))] = line.substr(space + 1);
    }
    // The leaked /dev/zero, had the command inherited it, would be a fourth entry.
    ASSERT_EQ(held.size(), 3u) << slurp(listed);
    EXPECT_THAT(held[0], ::testing::StartsWith("pipe:"));
    EXPECT_EQ(held[1], "/dev/null");
    EXPECT_EQ(held[2], "/dev/null");
    EXPECT_EQ(endWaiting(printer), pc::JobEnd::Done);
}

TEST_F(PrinterTargets, DescriptorsOfTheTargetsCloseOnExec)
{
    TempDir dir;
    const auto fifo = dir.path() / "LPT1.FIFO";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened ahead of the first listing, so that the FIFO has a reader when its status is asked
    // and this descriptor is not taken for one of the targets'.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    host::FilePrinter toFifo(fifo);
    host::FilePrinter toFile(dir.path() / "LPT1.PRN");
    host::PipePrinter toCommand("cat > /dev/null");
    // Listed after the targets are made but before they are used, so what the status and the two
    // sends open counts as new.
    const auto before = testing_printers::openDescriptors();
    ASSERT_EQ(toFifo.status(), pc::kPrinterReady);
    toFile.send("x");
    toCommand.send("x");
    for (const int fd : testing_printers::openDescriptors()) {
        if (before.count(fd) != 0) continue;
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << "descriptor " << fd;
    }
    EXPECT_EQ(endWaiting(toCommand), pc::JobEnd::Done);
    ::close(reader);
}

TEST(PrinterTarget, BarPipesCupsPrefixQueuesAnythingElseIsAFile)
{
    TempDir dir;
    // Static, so that the lambda can name it without a capture and the reference it hands out
    // stays valid after this test.
    static host::LibcupsQueues libcups;
    host::openCupsWith([](const std::string&) -> host::CupsQueues& { return libcups; });
    // The target lives only until the end of the statement, so the pointer from the cast may be
    // compared with null but not kept. A target of another class gives null.
    EXPECT_NE(dynamic_cast<host::PipePrinter*>(host::printerTarget("|lp", dir.path(), "TAVO.DOC").get()), nullptr);
    EXPECT_NE(dynamic_cast<host::CupsPrinter*>(host::printerTarget("cups:", dir.path(), "TAVO.DOC").get()), nullptr);
    EXPECT_NE(dynamic_cast<host::CupsPrinter*>(host::printerTarget("cups:lp", dir.path(), "TAVO.DOC").get()), nullptr);
    EXPECT_NE(dynamic_cast<host::FilePrinter*>(host::printerTarget("out.prn", dir.path(), "TAVO.DOC").get()), nullptr);
}

}  // namespace

namespace {

struct LinkCase {
    const char* name;
    const char* target;  // as the reader gives it, or the default
    bool followed;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class PrintFileThatIsALink : public ::testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override { std::signal(SIGPIPE, SIG_IGN); }
};

TEST_P(PrintFileThatIsALink, IsFollowedOnlyWhenTheReaderNamedIt)
{
    TempDir dir;
    const auto aimedAt = dir.path() / "precious";
    std::ofstream(aimedAt) << "kept\n";
    // The link stands in the folder handed to printerTarget, where a relative name such as
    // LPT1.PRN is looked up.
    std::filesystem::create_symlink(aimedAt, dir.path() / GetParam().target);
    const auto printer = host::printerTarget(GetParam().target, dir.path(), "TAVO.DOC");
    // Fetched before the job and called after it: the function gives the causes as they stand when
    // it is called.
    const auto failures = host::failuresOf(*printer);
    if (GetParam().followed) {
        EXPECT_EQ(printer->status(), pc::kPrinterReady);
        EXPECT_EQ(printer->send("job\r\n").taken, 5u);
        EXPECT_EQ(printer->endJob(), pc::JobEnd::Done);
        EXPECT_EQ(slurp(aimedAt), "kept\njob\r\n");
        EXPECT_THAT(failures(), ::testing::IsEmpty());
    } else {
        EXPECT_EQ(printer->status(), pc::kPrinterReady | pc::kPrinterIoError);
        EXPECT_TRUE(printer->send("job\r\n").failed);
        EXPECT_EQ(slurp(aimedAt), "kept\n");
        const auto expected = "'" + (dir.path() / GetParam().target).string() +
                              "' is a symbolic link, which the default print file never is";
        // Both the status and the send meet the link, yet the cause is listed once.
        EXPECT_THAT(failures(), ::testing::ElementsAre(expected));
    }
}

// The two cases differ in the file name alone: LPT1.PRN is treated as the default even when it is
// passed in like any other name.
INSTANTIATE_TEST_SUITE_P(Names, PrintFileThatIsALink,
                         ::testing::Values(LinkCase{"Default", "LPT1.PRN", false},
                                           LinkCase{"NamedByTheReader", "JOBS.PRN", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintFileThatIsALink, PlantedAfterTheStatusIsNotFollowedEither)
{
    TempDir dir;
    const auto aimedAt = dir.path() / "precious";
    std::ofstream(aimedAt) << "kept\n";
    const auto printer = host::printerTarget("LPT1.PRN", dir.path(), "TAVO.DOC");
    // Nothing is there yet, so the status finds no fault. The link comes between the check and the
    // write, so the send has to notice it by itself.
    EXPECT_EQ(printer->status(), pc::kPrinterReady);
    std::filesystem::create_symlink(aimedAt, dir.path() / "LPT1.PRN");
    EXPECT_TRUE(printer->send("job\r\n").failed);
    EXPECT_EQ(slurp(aimedAt), "kept\n");
    EXPECT_EQ(host::failuresOf(*printer)().size(), 1u);
}

}  // namespace
