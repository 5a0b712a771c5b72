#include "tavodoc/printing/print_job.h"

#include <chrono>

#include <gtest/gtest.h>

#include "harness/printed_job.h"
#include "harness/real_time.h"
#include "harness/viewer_session.h"
#include "host/printers/printer_targets.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::attribute;
using testing_pc::expectedJob;
using testing_pc::footer;
using testing_pc::lines;
using testing_pc::ViewerSession;
namespace keys = pc::keys;
using testing_pc::showsWithin;

TEST(PageFooter, TitlePageAndDiskInTheirColumns)
{
    testing_pc::TestPc t;
    tavodoc::Context ctx(t.runtime);
    ctx.TITEL = "Uitleg voor het spel TAVO";
    ctx.DISKNUMMER = 11;
    const auto line = tavodoc::pageFooter(ctx, 1);
    ASSERT_EQ(line.size(), 79u);
    EXPECT_EQ(line.substr(0, 25), "Uitleg voor het spel TAVO");
    EXPECT_EQ(line.substr(25, 10), std::string(10, ' '));
    EXPECT_EQ(line.substr(35, 6), "Pagina");
    EXPECT_EQ(line.substr(41, 3), "  1");
    EXPECT_EQ(line.substr(44, 18), std::string(18, ' '));
    EXPECT_EQ(line.substr(62, 16), "KEP Dorvelint 11");
    EXPECT_EQ(line[78], ' ');
    EXPECT_EQ(line, footer(1));
    // A long title gives way to the page field, written last.
    ctx.TITEL = std::string(100, 'T');
    const auto crowded = tavodoc::pageFooter(ctx, 12);
    EXPECT_EQ(crowded.size(), 79u);
    EXPECT_EQ(crowded.substr(33, 13), "  Pagina 12  ");
    EXPECT_EQ(crowded.substr(62, 16), "KEP Dorvelint 11");
}

struct JobCase {
    int documentLines;
    int lengte;
};

void PrintTo(const JobCase& c, std::ostream* os) { *os << "LENGTE " << c.lengte; }

class PrintJob : public ::testing::TestWithParam<JobCase> {};

TEST_P(PrintJob, PagesOfSixtyFourLinesWithFootersByteForByte)
{
    const auto& c = GetParam();
    ViewerSession v({.files = {{"TAVO.DOC", lines(c.documentLines)}}});
    v.start();
    if (c.documentLines >= 999) v.press(keys::Enter);
    ASSERT_EQ(v.context().LENGTE, c.lengte);
    v.press(keys::character('p'));
    EXPECT_EQ(v.printed(), expectedJob(c.lengte, c.documentLines));
    EXPECT_EQ(v.printer().endedJobs, 1);
    EXPECT_EQ(v.text(25, 72, 3), "  1");
    EXPECT_EQ(v.text(1, 28, 25), "Uitleg voor het spel TAVO");
    EXPECT_EQ(v.attr(1, 2), attribute(0, 3));
    EXPECT_EQ(v.machine().keyTrap().state(), pc::TrapState::On);
}

INSTANTIATE_TEST_SUITE_P(Lengths, PrintJob,
                         ::testing::Values(JobCase{62, 63}, JobCase{63, 64}, JobCase{64, 65}, JobCase{127, 128},
                                           JobCase{1200, 999}),
                         [](const auto& info) { return "Lengte" + std::to_string(info.param.lengte); });

TEST(PrintJob, NoticesCounterAndPageEndsOnTheScreen)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    v.press(keys::PgDn);
    v.pressFor(keys::character('P'), 1);
    EXPECT_EQ(v.text(1, 7, 66), "Uw printer moet minstens 66 regels van 80 tekens kunnen afdrukken.");
    EXPECT_EQ(v.attr(1, 7), attribute(11, 1));
    EXPECT_EQ(v.attr(1, 1), attribute(0, 1));
    v.runFor(4);
    EXPECT_EQ(v.text(1, 7, 66), std::string(14, ' ') + "U kunt het printen met <Esc> afbreken." + std::string(14, ' '));
    std::string title, pageEnd;
    v.display().when(
        [&](pc::Machine& m) {
            std::string shown;
            for (int c = 71; c < 74; ++c) shown.push_back(static_cast<char>(m.video().character(24, c)));
            if (shown == "FF\x18") pageEnd = shown;
            if (shown != " 70") return false;
            for (int c = 31; c < 48; ++c) title.push_back(static_cast<char>(m.video().character(0, c)));
            return true;
        },
        host::KeyPress{keys::character('x')});  // any key but Esc is dropped
    v.wait(20);
    EXPECT_EQ(title, "Printen: TAVO.DOC");
    EXPECT_EQ(pageEnd, "FF\x18");
    EXPECT_EQ(v.printed(), expectedJob(101, 100));
    EXPECT_EQ(v.text(25, 72, 3), " 23");
    EXPECT_EQ(v.context().EERSTEREGEL, 23);
}

TEST(PrintJob, ColourSequencesAreLeftOutAndOtherControlsKept)
{
    const std::string document = "AB\x1B[1;31mCD\r\n\x1B[0;1;37;44mkop\x1B[0m\r\nlos\x1B"
                                 "b\x07\r\nopen\x1B[1;31 zonder einde\r\n";
    ViewerSession v({.files = {{"TAVO.DOC", document}}});
    v.start();
    v.press(keys::character('p'));
    const auto& out = v.printed();
    EXPECT_EQ(out.substr(0, 46), "ABCD\r\nkop\r\nlos\x1B"
                                 "b\x07\r\nopen\x1B[1;31 zonder einde\r\n\r\n");
}

TEST(PrintJob, EscBeforeTheFirstLineSendsNothing)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    v.display().next(host::KeyPress{keys::character('p')});
    v.display().when(
        [](pc::Machine& m) { return m.video().character(0, 31) == 'P' && m.video().character(0, 32) == 'r'; },
        host::KeyPress{keys::Esc});
    v.wait(0);
    EXPECT_EQ(v.text(12, 26, 28), "Het printen is afgebroken...");
    v.press(keys::Enter);
    EXPECT_TRUE(v.printed().empty());
    EXPECT_FALSE(v.machine().keyboard().peek());
    EXPECT_EQ(v.text(1, 28, 25), "Uitleg voor het spel TAVO");
}

TEST(PrintJob, EscWhileLineSeventyIsDueFillsTheSecondPage)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(200)}}});
    v.start();
    v.display().next(host::KeyPress{keys::character('p')});
    v.display().when(
        [](pc::Machine& m) {
            return m.video().character(24, 72) == '7' && m.video().character(24, 73) == '0' &&
                   m.video().character(24, 71) == ' ';
        },
        host::KeyPress{keys::Esc});
    v.wait(0);
    EXPECT_EQ(v.text(12, 26, 28), "Het printen is afgebroken...");
    v.press(keys::Enter);
    EXPECT_EQ(v.printed(), expectedJob(69, 200));
    // A new job starts again from line 1 and page 1.
    v.press(keys::character('p'));
    EXPECT_EQ(v.printed(), expectedJob(69, 200) + expectedJob(201, 200));
}

TEST(PrintJob, FailureToSendStopsTheJobWithAMessage)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    v.printer().acceptLimit = 500;
    v.press(keys::character('p'));
    EXPECT_EQ(v.text(12, 18, 45), "Tijdens het printen is een fout opgetreden...");
    EXPECT_EQ(v.text(13, 17, 46), "Druk op een toets om het printen af te breken.");
    v.press(keys::Enter);
    EXPECT_EQ(v.printed().size(), 500u);
    EXPECT_EQ(v.printer().abandonedJobs, 1);
    EXPECT_EQ(v.printer().endedJobs, 0);
    EXPECT_EQ(v.text(1, 28, 25), "Uitleg voor het spel TAVO");
    EXPECT_EQ(v.text(25, 72, 3), "  1");
    EXPECT_FALSE(v.machine().keyboard().peek());
}

TEST(PrintJob, JobThePrinterDoesNotTakeIsAnError)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(10)}}});
    v.start();
    v.printer().failJobEnd = true;
    v.press(keys::character('p'));
    EXPECT_EQ(v.text(12, 18, 45), "Tijdens het printen is een fout opgetreden...");
}

class RealTargetFailure : public ::testing::TestWithParam<std::string> {};

TEST_P(RealTargetFailure, GoesToTheErrorPath)
{
    testing_pc::TempDir dir;
    ViewerSession v(
        {.files = {{"TAVO.DOC", lines(100)}}, .lpt1 = host::printerTarget(GetParam(), dir.path(), "TAVO.DOC")});
    v.start();
    v.press(keys::character('p'));
    EXPECT_TRUE(showsWithin(v, 12, 18, "Tijdens het printen is een fout opgetreden..."));
    v.press(keys::Enter);
    EXPECT_EQ(v.text(1, 28, 25), "Uitleg voor het spel TAVO");
}

INSTANTIATE_TEST_SUITE_P(Targets, RealTargetFailure,
                         ::testing::Values(std::string("/dev/full"), std::string("|cat >/dev/null; exit 1")),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("FullDisk") : std::string("FailingCommand");
                         });

TEST(PrintJob, UnwritableFileTargetIsAnIoErrorTheReaderCanFix)
{
    testing_pc::TempDir dir;
    ViewerSession v(
        {.files = {{"TAVO.DOC", lines(3)}}, .lpt1 = host::printerTarget("later/LPT1.PRN", dir.path(), "TAVO.DOC")});
    v.start();
    v.press(keys::character('p'));
    EXPECT_NE(v.text(12, 1, 80).find("Geen reactie: I/O error."), std::string::npos);
    std::filesystem::create_directory(dir.path() / "later");
    v.press(keys::Enter);
    v.wait(1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "later" / "LPT1.PRN"));
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "later" / "LPT1.PRN"), expectedJob(4, 3).size());
}

}  // namespace
