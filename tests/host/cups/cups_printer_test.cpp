/*
 * Checks how a CUPS queue behaves as the viewer's printer, from single status bytes up to whole
 * documents printed through a cupsd started for the test. The first tests map hand-written queue
 * reports to status bytes and need no server. The CupsQueue tests start one, add the queue "tavo",
 * and then either drive a CupsPrinter directly or press keys in a viewer session that has it on
 * LPT1. Faults come from client commands or from stopping or freezing the server. Results are read
 * from the files the backend leaves behind and from the causes the printer has recorded.
 */
#include "host/cups/cups_printer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <thread>

#include "harness/printed_job.h"
#include "harness/real_time.h"
#include "harness/viewer_session.h"
#include "host/cups/private_cups.h"
#include "host/cups/queue_status.h"
#include "host/printers/process_watch.h"
#include "pc/bios_keys.h"

namespace {

using host::QueueReport;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_pc::expectedJob;
using testing_pc::lines;
using testing_pc::showsWithin;
using testing_pc::ViewerSession;
using testing_printers::eventually;
using testing_printers::PrivateCups;
namespace keys = pc::keys;
using State = QueueReport::State;

struct StatusCase {
    const char* name;
    QueueReport report;
    std::uint8_t status;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a dump
// of the struct's bytes.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

constexpr std::uint8_t kReady = pc::kPrinterReady;
constexpr std::uint8_t kNoPaper = pc::kPrinterReady | pc::kPrinterOutOfPaper | pc::kPrinterIoError;
constexpr std::uint8_t kOffLine = pc::kPrinterNotBusy;
constexpr std::uint8_t kBusy = pc::kPrinterSelected;

class QueueStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(QueueStatus, ReadsAsThePrinterBiosReportsIt)
{
    EXPECT_EQ(host::statusOfQueue(GetParam().report), GetParam().status);
}

// The rows pin down which part of a report wins. A reason can outweigh the state: "paused" reads
// as off-line even while Processing. "connecting-to-device" means busy while Processing, yet the
// same reason on an Idle queue reads as ready. A stopped queue without paper keeps the paper bits
// and loses the selected bit, so both faults show in one byte. Reasons with no printer equivalent,
// such as "toner-low-warning", leave the queue ready.
INSTANTIATE_TEST_SUITE_P(
    Reports, QueueStatus,
    ::testing::Values(
        StatusCase{"Idle", {State::Idle, {"none"}, true}, kReady},
        StatusCase{"Processing", {State::Processing, {}, true}, kReady},
        StatusCase{"MediaEmpty", {State::Idle, {"media-empty-error"}, true}, kNoPaper},
        StatusCase{"MediaNeeded", {State::Processing, {"media-needed-warning"}, true}, kNoPaper},
        StatusCase{"Stopped", {State::Stopped, {"paused"}, true}, kOffLine},
        StatusCase{"OfflineReport", {State::Idle, {"offline-report"}, true}, kOffLine},
        StatusCase{"Paused", {State::Processing, {"paused"}, true}, kOffLine},
        StatusCase{"NotAccepting", {State::Idle, {}, false}, kOffLine},
        StatusCase{"StoppedWithoutPaper",
                   {State::Stopped, {"media-empty"}, true},
                   kNoPaper& static_cast<std::uint8_t>(~pc::kPrinterSelected)},
        StatusCase{"Connecting", {State::Processing, {"connecting-to-device"}, true}, kBusy},
        StatusCase{"WaitingForTheJob", {State::Processing, {"cups-waiting-for-job-completed"}, true}, kBusy},
        StatusCase{"ConnectingWhileIdle", {State::Idle, {"connecting-to-device"}, true}, kReady},
        StatusCase{"OtherReasons", {State::Idle, {"toner-low-warning", "cover-open-report"}, true}, kReady}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST may share the name QueueStatus with the fixture above because the parameterised
// suite is registered as Reports/QueueStatus.
TEST(QueueStatus, ReasonsAreMatchedWithoutTheirSuffix)
{
    EXPECT_EQ(host::reasonKeyword("media-empty-error"), "media-empty");
    EXPECT_EQ(host::reasonKeyword("offline-report"), "offline");
    // Just the severity at the end goes: the hyphen inside "toner-low" stays, and a reason without
    // a severity, such as "paused", comes back whole.
    EXPECT_EQ(host::reasonKeyword("toner-low-warning"), "toner-low");
    EXPECT_EQ(host::reasonKeyword("paused"), "paused");
}

// The causes as the printer tells them, of the server the test started.
std::string noAnswer() { return std::string("the CUPS server ") + std::getenv("CUPS_SERVER") + " did not answer"; }
std::string noQueue(const std::string& queue)
{
    return "the CUPS server has no queue '" + queue + "' (lpstat -e lists the queues)";
}

// The status as the port reads it: asked again until the printer knows it.
std::uint8_t statusOf(pc::PrinterTarget& printer)
{
    // An empty status means "not known yet", so it is asked for again. The loop has no limit of
    // its own: it relies on the printer giving some status in the end, and kQueueNotAnswering
    // counts as one.
    for (;;) {
        if (const auto status = printer.status()) return *status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

class CupsQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Writing to a socket whose server has gone raises SIGPIPE, which would end the whole test
        // program. Ignored, the write fails with an error instead, and the tests that stop the
        // server can go on.
        std::signal(SIGPIPE, SIG_IGN);
        cups_ = std::make_unique<PrivateCups>();
        // A machine where cupsd cannot run skips these tests rather than failing them. The skip
        // returns from SetUp, so no queue is added and the test body does not run.
        if (!cups_->problem().empty()) GTEST_SKIP() << "no CUPS server for the CUPS tests: " << cups_->problem();
        ASSERT_TRUE(cups_->addQueue("tavo")) << cups_->clientOutput();
    }

    // Starts a viewer on a document of the given number of lines, with a printer for the queue on
    // LPT1. The printer is also kept in printer_, so that a test can read its failures afterwards.
    // The queue need not exist.
    ViewerSession& viewer(std::string queue, int documentLines)
    {
        printer_ = std::make_shared<host::CupsPrinter>(std::move(queue), "TAVO.DOC");
        session_ = std::make_unique<ViewerSession>(
            testing_pc::ViewerOptions{.files = {{"TAVO.DOC", lines(documentLines)}}, .lpt1 = printer_});
        session_->start();
        return *session_;
    }

    // Members are destroyed in reverse order: the session and the printer go first, while the
    // server they talk to still runs.
    std::unique_ptr<PrivateCups> cups_;
    std::shared_ptr<host::CupsPrinter> printer_;
    std::unique_ptr<ViewerSession> session_;
};

TEST_F(CupsQueue, AJobArrivesByteForByteAsOneRawJobTitledAfterTheDocument)
{
    auto& v = viewer("tavo", 100);
    v.press(keys::character('p'));
    ASSERT_TRUE(showsWithin(v, 1, 28, "Uitleg voor het spel TAVO"));
    // The viewer is back at its text before the backend has necessarily written the job, so the
    // test waits for the file. A size of exactly one also shows that the document was not split
    // into several jobs.
    ASSERT_TRUE(eventually([&] { return cups_->printed().size() == 1; }));
    const auto job = cups_->printed().front();
    EXPECT_EQ(job.title, "TAVO.DOC");
    // For a document printed to its end the first number is one more than its lines: 101 for 100
    // here, 11 for 10 in the next test.
    EXPECT_EQ(job.bytes, expectedJob(101, 100));
    EXPECT_TRUE(showsWithin(v, 25, 72, "  1"));
    EXPECT_THAT(printer_->failures()(), IsEmpty());
}

TEST_F(CupsQueue, ADisabledQueueIsOffLineAndPrintsOnceEnabledAgain)
{
    ASSERT_TRUE(cups_->client("cupsdisable tavo"));
    auto& v = viewer("tavo", 10);
    v.press(keys::character('p'));
    ASSERT_TRUE(showsWithin(v, "Geen reactie: Printer staat off-line."));
    ASSERT_TRUE(cups_->client("cupsenable tavo"));
    // Enter tries again from the error message, this time with the queue enabled.
    v.press(keys::Enter);
    ASSERT_TRUE(showsWithin(v, 1, 28, "Uitleg voor het spel TAVO"));
    ASSERT_TRUE(eventually([&] { return cups_->printed().size() == 1; }));
    EXPECT_EQ(cups_->printed().front().bytes, expectedJob(11, 10));
}

TEST_F(CupsQueue, AQueueThatRejectsJobsIsOffLine)
{
    ASSERT_TRUE(cups_->client("cupsreject tavo"));
    host::CupsPrinter printer("tavo", "TAVO.DOC");
    EXPECT_EQ(statusOf(printer), kOffLine);
    ASSERT_TRUE(cups_->client("cupsaccept tavo"));
    // The same printer object is asked both times, so a status held over from before cupsaccept
    // would fail here.
    EXPECT_EQ(statusOf(printer), kReady);
}

TEST_F(CupsQueue, AMissingQueueIsATimeOut)
{
    auto& v = viewer("no-such-queue", 10);
    v.press(keys::character('p'));
    ASSERT_TRUE(showsWithin(v, "Geen reactie: Time-out error."));
    v.press(keys::Enter);
    ASSERT_TRUE(showsWithin(v, "Geen reactie: Time-out error."));
    v.press(keys::Esc);
    EXPECT_TRUE(cups_->printed().empty());
    // Both attempts failed, yet the cause is listed once.
    EXPECT_THAT(printer_->failures()(), ElementsAre(noQueue("no-such-queue")));
}

TEST_F(CupsQueue, AServerThatDoesNotAnswerIsATimeOut)
{
    host::CupsPrinter printer("tavo", "TAVO.DOC");
    // A first answer shows that the server was reachable, so the time-out below can be put down to
    // the freeze.
    EXPECT_EQ(statusOf(printer), kReady);
    cups_->freeze();
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(statusOf(printer), host::kQueueNotAnswering)
        << "server state " << cups_->serverState() << " after "
        << std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count() << " s";
    cups_->thaw();
    // The thaw does not wait for the server to answer again, so the first readings after it may
    // still be time-outs.
    EXPECT_TRUE(eventually([&] { return statusOf(printer) == kReady; }));
    EXPECT_THAT(printer.failures()(), ElementsAre(noAnswer()));
}

TEST_F(CupsQueue, TheDefaultDestinationIsTheOneLibcupsFinds)
{
    // The second queue is disabled so that the status tells which one was chosen: ready means
    // "tavo", off-line means "other". An empty queue name asks for the default destination, and
    // LPDEST goes before the server's own default. It is unset at the end because the environment
    // outlives the test.
    ASSERT_TRUE(cups_->addQueue("other")) << cups_->clientOutput();
    ASSERT_TRUE(cups_->client("cupsdisable other"));
    ASSERT_TRUE(cups_->client("lpadmin -d tavo"));
    {
        host::CupsPrinter printer("", "TAVO.DOC");
        EXPECT_EQ(statusOf(printer), kReady);
    }
    ::setenv("LPDEST", "other", 1);
    {
        host::CupsPrinter printer("", "TAVO.DOC");
        EXPECT_EQ(statusOf(printer), kOffLine);
    }
    ::unsetenv("LPDEST");
}

TEST_F(CupsQueue, TheServerStoppedInTheMiddleOfAJobIsAnErrorTheViewerSurvives)
{
    ViewerSession& v = viewer("tavo", 600);
    v.display().next(host::KeyPress{keys::character('p')});
    v.display().when(
        [this](pc::Machine& m) {
            // Stopping the server inside the condition ties the fault to the moment the counter
            // reaches 70, well within the 600 lines. stop() returns once the process has ended, so
            // the printing that follows finds no server.
            if (m.video().character(24, 72) != '7' || m.video().character(24, 73) != '0') return false;
            cups_->stop();
            return true;
        },
        host::KeyPress{keys::character('x')});
    v.wait(0);
    ASSERT_TRUE(showsWithin(v, 12, 18, "Tijdens het printen is een fout opgetreden..."));
    v.press(keys::Enter);
    EXPECT_TRUE(showsWithin(v, 1, 28, "Uitleg voor het spel TAVO"));
    EXPECT_FALSE(v.ended());
    EXPECT_TRUE(cups_->printed().empty());
    EXPECT_THAT(printer_->failures()(), ElementsAre(noAnswer()));
}

TEST_F(CupsQueue, EscLeavesOneJobThatEndsAtThePageBoundary)
{
    ViewerSession& v = viewer("tavo", 200);
    v.display().next(host::KeyPress{keys::character('p')});
    v.display().when(
        [](pc::Machine& m) {
            // The cell before the digits must be blank, so that 70 matches and 170, which a
            // document of 200 lines can also reach, does not.
            return m.video().character(24, 71) == ' ' && m.video().character(24, 72) == '7' &&
                   m.video().character(24, 73) == '0';
        },
        host::KeyPress{keys::Esc});
    v.wait(0);
    ASSERT_TRUE(showsWithin(v, 12, 26, "Het printen is afgebroken..."));
    v.press(keys::Enter);
    ASSERT_TRUE(showsWithin(v, 1, 28, "Uitleg voor het spel TAVO"));
    // A job broken off with Esc is still closed and printed, unlike one left open at program exit.
    // It holds the output up to 69, although Esc came at 70.
    ASSERT_TRUE(eventually([&] { return cups_->printed().size() == 1; }));
    EXPECT_EQ(cups_->printed().front().bytes, expectedJob(69, 200));
    EXPECT_THAT(printer_->failures()(), IsEmpty());
}

TEST_F(CupsQueue, OnlyAQueueTheServerSaysItDoesNotHaveIsMissing)
{
    EXPECT_FALSE(host::cupsQueueIsMissing("tavo"));
    EXPECT_TRUE(host::cupsQueueIsMissing("no-such-queue"));
    cups_->stop();
    // The same name that was missing a moment ago is not reported so now: without an answer from
    // the server, nothing is known about the queue.
    EXPECT_FALSE(host::cupsQueueIsMissing("no-such-queue"));
}

// A job sent straight to the printer, and why it failed.
struct JobFailure {
    const char* name;
    std::string queue;
    std::function<void(PrivateCups&)> fault;
    // The fault comes once the server holds the job, not before it starts.
    bool duringTheJob;
    // A function rather than a string, because the cases are built before any server runs and
    // noAnswer needs the CUPS_SERVER of the running test.
    std::function<std::string()> cause;
};

void PrintTo(const JobFailure& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from CupsQueue.
class CupsJobFailure : public CupsQueue, public ::testing::WithParamInterface<JobFailure> {};

TEST_P(CupsJobFailure, IsRecordedOnceInTheReadersWords)
{
    const auto& c = GetParam();
    host::CupsPrinter printer(c.queue, "TAVO.DOC");
    if (!c.duringTheJob) c.fault(*cups_);
    // The fault stays in place for the second job, which must fail as well without adding a second
    // entry to the list.
    for (int job = 0; job < 2; ++job) {
        // All 7 bytes, five letters and the line end, are taken even when the fault is already
        // there. The failure comes out at endJob().
        ASSERT_EQ(printer.send("Regel\r\n").taken, 7u);
        if (c.duringTheJob && job == 0) {
            // lpstat lists a job as the queue's name, a hyphen and a number, so "tavo-" shows that
            // the server holds it.
            ASSERT_TRUE(eventually([&] { return cups_->jobList().find("tavo-") != std::string::npos; }));
            c.fault(*cups_);
        }
        pc::JobEnd end = pc::JobEnd::NotYet;
        // endJob() is asked repeatedly until it stops saying NotYet, and the last answer is kept
        // in end for the check below.
        ASSERT_TRUE(eventually([&] { return (end = printer.endJob()) != pc::JobEnd::NotYet; }));
        EXPECT_EQ(end, pc::JobEnd::Failed);
        printer.abandonJob();
    }
    EXPECT_THAT(printer.failures()(), ElementsAre(c.cause()));
}

// Removing the queue or stopping the server gives the same words before and during the job. The
// last case needs no fault: SetUp adds "tavo" but does not make it the default, so an empty name
// finds no destination.
INSTANTIATE_TEST_SUITE_P(
    Causes, CupsJobFailure,
    ::testing::Values(
        JobFailure{"QueueRemoved", "tavo", [](PrivateCups& cups) { cups.client("lpadmin -x tavo"); }, false,
                   [] { return noQueue("tavo"); }},
        JobFailure{"QueueRemovedDuringTheJob", "tavo", [](PrivateCups& cups) { cups.client("lpadmin -x tavo"); }, true,
                   [] { return noQueue("tavo"); }},
        JobFailure{
            "QueueRejectsJobs", "tavo", [](PrivateCups& cups) { cups.client("cupsreject tavo"); }, false,
            [] { return std::string("the CUPS queue 'tavo' said: Destination \"tavo\" is not accepting jobs."); }},
        JobFailure{"ServerStopped", "tavo", [](PrivateCups& cups) { cups.stop(); }, false, noAnswer},
        JobFailure{"ServerStoppedDuringTheJob", "tavo", [](PrivateCups& cups) { cups.stop(); }, true, noAnswer},
        JobFailure{"NoDefaultDestination", "", [](PrivateCups&) {}, false,
                   [] { return std::string("no default destination for 'cups:': No default destination."); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(CupsQueue, AJobOpenWhenTheProgramExitsIsCancelledNotPrinted)
{
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        auto printer = std::make_shared<host::CupsPrinter>("tavo", "TAVO.DOC");
        printer->send("part of a job\r\n");
        // The pipeline's result is that of grep, so client() is true once the job is listed.
        // Status 98 tells the parent that this did not happen.
        if (!eventually([&] { return cups_->client("lpstat -W not-completed -o | grep -q tavo"); })) ::_exit(98);
        // std::exit runs exit handlers but does not unwind the stack. The local printer is
        // therefore not destroyed and its job is still open, and the copied fixture does not stop
        // the parent's server.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the job did not reach the server";
    EXPECT_TRUE(eventually([&] { return cups_->client("lpstat -W all -o | grep -q tavo"); }));
    // Together the checks show a cancelled job: the server still knows it, it is no longer
    // waiting, and the backend has printed nothing.
    EXPECT_FALSE(cups_->client("lpstat -W not-completed -o | grep -q tavo")) << cups_->jobList();
    EXPECT_TRUE(cups_->printed().empty());
}

}  // namespace
