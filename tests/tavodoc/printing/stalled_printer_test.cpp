// A printer that takes no bytes, or takes its time to finish a job, never
// freezes the viewer: F1 and the clock go on, and Esc gives the job up.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "harness/printed_job.h"
#include "harness/real_time.h"
#include "harness/viewer_session.h"
#include "host/printers/printer_targets.h"
#include "host/printers/process_watch.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::expectedJob;
using testing_pc::goesOnUntil;
using testing_pc::lines;
using testing_pc::showsWithin;
using testing_pc::TempDir;
using testing_pc::ViewerSession;
using testing_printers::eventually;
using testing_printers::gone;
using testing_printers::pidIn;
namespace keys = pc::keys;

constexpr std::string_view kStopped = "Het printen is afgebroken...";
constexpr std::string_view kTitle = "Uitleg voor het spel TAVO";

TEST(StalledPrinter, EscWhileThePrinterTakesNothingGivesTheJobUpThere)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(200)}}});
    v.start();
    v.printer().stallLimit = 500;
    v.press(keys::character('p'));
    EXPECT_EQ(v.printed().size(), 500u);
    const auto counter = v.text(25, 72, 3);
    v.press(keys::Esc);
    EXPECT_EQ(v.text(12, 26, 28), kStopped);
    v.press(keys::Enter);
    EXPECT_EQ(v.text(1, 28, 25), kTitle);
    // No filling lines, footer or form feed: the printer takes nothing.
    EXPECT_EQ(v.printed().size(), 500u);
    EXPECT_EQ(v.printer().abandonedJobs, 1);
    EXPECT_EQ(v.printer().endedJobs, 0);
    EXPECT_NE(counter, "  1");
    EXPECT_FALSE(v.machine().keyboard().peek());
}

TEST(StalledPrinter, HelpAndTheClockGoOnAndThePrintGoesOnWhenThePrinterDoes)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    // The printer check's message box leaves the F1 trap on when it closes.
    v.printer().statusByte = pc::kPrinterNotBusy;
    v.press(keys::character('p'));
    ASSERT_TRUE(showsWithin(v, "Geen reactie: Printer staat off-line."));
    v.printer().statusByte = pc::kPrinterReady;
    v.printer().stallLimit = 500;
    v.press(keys::Enter);
    ASSERT_EQ(v.printed().size(), 500u);
    const auto before = v.screen().seconds();
    v.press(keys::F1);
    EXPECT_TRUE(showsWithin(v, "Context gevoelige help"));
    EXPECT_GT(v.screen().seconds(), before);
    v.press(keys::Esc);  // closes the help, not the job
    v.printer().stallLimit = -1;
    v.wait(1);
    EXPECT_EQ(v.printed(), expectedJob(101, 100));
    EXPECT_EQ(v.printer().endedJobs, 1);
    EXPECT_EQ(v.text(1, 28, 25), kTitle);
}

TEST(StalledPrinter, EscWhileTheJobIsBeingFinishedGivesItUp)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(10)}}});
    v.start();
    v.printer().jobEndStalls = true;
    v.press(keys::character('p'));
    EXPECT_EQ(v.printed(), expectedJob(11, 10));
    v.press(keys::Esc);
    EXPECT_EQ(v.text(12, 26, 28), kStopped);
    v.press(keys::Enter);
    EXPECT_EQ(v.printer().abandonedJobs, 1);
    EXPECT_EQ(v.text(1, 28, 25), kTitle);
}

// A command that does not read its input, and one that takes its time
// once it has: Esc ends the command's whole group either way.
class CommandThatTakesItsTime : public ::testing::TestWithParam<const char*> {};

TEST_P(CommandThatTakesItsTime, EscEndsItsGroupAndTheReaderSeesTheJobStopped)
{
    TempDir dir;
    const auto pids = dir.path() / "pids";
    const std::string command = std::string(GetParam()) + "; sleep 100 & echo $$ $! > '" + pids.string() + "'; wait";
    // Long lines make a job larger than a pipe holds.
    ViewerSession v({.files = {{"TAVO.DOC", lines(300, std::string(400, '-'))}},
                     .lpt1 = host::printerTarget("|" + command, dir.path(), "TAVO.DOC")});
    v.start();
    v.press(keys::character('p'));
    ASSERT_TRUE(goesOnUntil(v, [&] { return pidIn(pids, 1) > 0; }));
    EXPECT_EQ(v.text(1, 32, 17), "Printen: TAVO.DOC");
    v.press(keys::Esc);
    ASSERT_TRUE(showsWithin(v, 12, 26, kStopped));
    EXPECT_TRUE(eventually([&] { return gone(pidIn(pids, 0)) && gone(pidIn(pids, 1)); }));
    v.press(keys::Enter);
    EXPECT_EQ(v.text(1, 28, 25), kTitle);
}

INSTANTIATE_TEST_SUITE_P(SlowCommands, CommandThatTakesItsTime, ::testing::Values("true", "cat >/dev/null"),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("NotReading") : std::string("SlowToEnd");
                         });

TEST(StalledPrinter, AFifoWithoutAReaderIsATimeOutTheReaderCanRetry)
{
    TempDir dir;
    const auto fifo = dir.path() / "LPT1.FIFO";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ViewerSession v({.files = {{"TAVO.DOC", lines(3)}}, .lpt1 = host::printerTarget(fifo.string(), "/", "TAVO.DOC")});
    v.start();
    v.press(keys::character('p'));
    EXPECT_TRUE(showsWithin(v, "Geen reactie: Time-out error."));
    v.press(keys::Esc);
    EXPECT_EQ(v.text(1, 28, 25), kTitle);
}

}  // namespace
