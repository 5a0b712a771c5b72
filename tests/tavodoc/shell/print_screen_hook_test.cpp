#include "doubles/recording_printer.h"
#include "tavodoc/shell/print_screen_hook.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "harness/printed_job.h"
#include "harness/viewer_session.h"
#include "host/printers/printer_targets.h"
#include "pc/bios_keys.h"
#include "tavodoc/shell/viewer.h"

namespace {

using testing_pc::attribute;
using testing_pc::expectedJob;
using testing_pc::lines;
using testing_pc::ViewerSession;
namespace keys = pc::keys;

const pc::FarPointer kBiosPrintScreen{0xF000, 0xFF54};

pc::FarPointer vector5(ViewerSession& v) { return v.machine().vectors().get(5); }

// What the PC's own routine prints: the screen's rows.
bool screenPrinted(const std::string& out) { return out.rfind("\r\n", 0) == 0 && out.size() == 2 + 25 * 82u; }

TEST(PrintScreenHook, TakesVectorFiveAtStartUpAndGivesItBack)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(30)}}});
    v.start();
    EXPECT_EQ(v.context().INT5SEG, kBiosPrintScreen.segment);
    EXPECT_EQ(v.context().INT5PTR, kBiosPrintScreen.offset);
    ASSERT_TRUE(v.context().int5Routine);
    EXPECT_EQ(vector5(v), *v.context().int5Routine);
    v.press({keys::Esc, keys::character('j')});
    EXPECT_EQ(vector5(v), kBiosPrintScreen);
    // After the program has ended, Print-Screen prints the screen again.
    v.machine().printScreenPressed();
    EXPECT_TRUE(screenPrinted(v.printed()));
    EXPECT_EQ(v.printed().substr(2, 38), "Eigenlijk nu terug naar KEP Desktop...");
}

TEST(PrintScreenHook, WhileTheViewerWaitsItPrintsTheDocumentOnce)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(30)}}});
    v.start();
    v.printScreen();
    const auto job = v.printed();
    EXPECT_NE(job.find("Regel 30\r\n"), std::string::npos);
    EXPECT_EQ(v.printer().endedJobs, 1);
    EXPECT_EQ(v.machine().userEventTrap().state(), pc::TrapState::On);
    // The viewer waits again and takes commands.
    v.press(keys::Down);
    EXPECT_EQ(v.context().EERSTEREGEL, 2);
}

TEST(PrintScreenHook, NothingHappensDuringLoading)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(500)}}});
    v.display().when([](pc::Machine& m) { return m.video().character(10, 2) == 'R'; }, host::PrintScreenPress{});
    v.start();
    EXPECT_TRUE(v.display().scriptDone());
    EXPECT_TRUE(v.printed().empty());
}

TEST(PrintScreenHook, NothingHappensWhileACommandRunsOrHelpIsOpen)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(30)}, {"TAVO.INH", "Inhoud\r\n"}}});
    v.start();
    v.press(keys::character('i'));
    v.printScreen();
    v.press(keys::Enter);
    EXPECT_TRUE(v.printed().empty());
    v.press(keys::F1);
    v.printScreen();
    v.press(keys::Enter);
    EXPECT_TRUE(v.printed().empty());
    // The help screen switched the print request back on: it works again.
    v.printScreen();
    EXPECT_FALSE(v.printed().empty());
}

TEST(PrintScreenHook, TwoQuickPressesPrintOnceAndNeverOverlap)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(30)}}});
    v.start();
    v.display().next(host::PrintScreenPress{});
    v.display().at(v.display().now() + testing_pc::kSecond, host::PrintScreenPress{});
    v.wait(2);
    EXPECT_EQ(v.printer().endedJobs, 1);
    const auto once = v.printed();
    v.printScreen();
    EXPECT_EQ(v.printer().endedJobs, 2);
    EXPECT_EQ(v.printed(), once + once);
}

// Print-Screen while other work runs: F1 help screens switch the print
// request back on when they close, so a press can come in the middle of
// work that had switched it off.

std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool counterShows(pc::Machine& m, std::string_view number)
{
    for (std::size_t i = 0; i < number.size(); ++i) {
        if (m.video().character(24, 71 + static_cast<int>(i)) != static_cast<std::uint8_t>(number[i])) return false;
    }
    return true;
}

TEST(PrintScreenDuringWork, APressDuringAPrintJobNeverStartsAnotherOne)
{
    testing_pc::TempDir out;
    const auto file = out.path() / "spool" / "LPT1.PRN";
    ViewerSession v({.files = {{"TAVO.DOC", lines(998)}}, .lpt1 = std::make_shared<host::FilePrinter>(file)});
    v.start();
    v.press({keys::character('p'), keys::Space, keys::Space});
    ASSERT_EQ(v.messageBox().front(), "Geen reactie: I/O error.");
    std::filesystem::create_directories(file.parent_path());
    // The retry starts the job; help opens in the middle of it, and after
    // the help Print-Screen is pressed.
    v.display().next(host::KeyPress{keys::Enter});
    v.display().when([](pc::Machine& m) { return counterShows(m, "200"); }, host::KeyPress{keys::F1});
    v.wait(0);
    ASSERT_EQ(v.text(4, 22, 37), "U kunt de volgende toetsen gebruiken:");
    v.display().next(host::KeyPress{keys::Space});
    v.display().when([](pc::Machine& m) { return counterShows(m, "210"); }, host::PrintScreenPress{});
    v.wait(30);
    EXPECT_TRUE(v.display().scriptDone());
    EXPECT_EQ(fileBytes(file), expectedJob(999, 998));
    // Once the job is over, Print-Screen prints as usual.
    v.printScreen();
    EXPECT_EQ(fileBytes(file), expectedJob(999, 998) + expectedJob(999, 998));
}

TEST(PrintScreenDuringWork, APressDuringAPrintScreenJobIsNotKeptForLater)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(200)}}});
    v.start();
    v.printer().statusByte = pc::kPrinterReady | pc::kPrinterIoError;
    v.printScreen();
    ASSERT_EQ(v.messageBox().front(), "Geen reactie: I/O error.");
    v.printer().statusByte = pc::kPrinterReady;
    v.display().next(host::KeyPress{keys::Enter});
    v.display().when([](pc::Machine& m) { return counterShows(m, "100"); }, host::KeyPress{keys::F1});
    v.wait(0);
    ASSERT_EQ(v.text(4, 22, 37), "U kunt de volgende toetsen gebruiken:");
    v.display().next(host::KeyPress{keys::Space});
    v.display().when([](pc::Machine& m) { return counterShows(m, "110"); }, host::PrintScreenPress{});
    v.wait(30);
    EXPECT_TRUE(v.display().scriptDone());
    EXPECT_EQ(v.printed(), expectedJob(201, 200));
    EXPECT_EQ(v.printer().endedJobs, 1);
}

TEST(PrintScreenDuringWork, NothingIsPrintedBeforeLoadingHasFinished)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(500)}}});
    v.display().when([](pc::Machine& m) { return m.video().character(5, 2) == 'R'; }, host::KeyPress{keys::F1});
    v.start();
    ASSERT_EQ(v.text(4, 22, 37), "U kunt de volgende toetsen gebruiken:");
    auto& ctx = v.context();
    v.display().next(host::KeyPress{keys::Enter});
    v.display().when([&ctx](pc::Machine&) { return ctx.LENGTE >= 200; }, host::PrintScreenPress{});
    v.wait(0);
    EXPECT_TRUE(v.display().scriptDone());
    EXPECT_EQ(ctx.LENGTE, 501);
    EXPECT_TRUE(v.printed().empty());
    v.printScreen();
    EXPECT_EQ(v.printed(), expectedJob(501, 500));
}

TEST(PrintScreenDuringWork, AJobDuringTheSearchInputLeavesTheSearchBarAsItWas)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(62)}}});
    v.start();
    v.press({keys::character('z'), keys::F1, keys::character('a')});
    const auto bar = [&v] {
        std::string cells;
        for (int column = 1; column <= 80; ++column) {
            cells.push_back(static_cast<char>(v.character(1, column)));
            cells.push_back(static_cast<char>(v.attr(1, column)));
        }
        return cells;
    };
    const auto before = bar();
    ASSERT_EQ(v.text(1, 3, 9), "Zoek: a_ ");
    v.printScreen();
    EXPECT_EQ(v.printed(), expectedJob(63, 62));
    EXPECT_EQ(bar(), before);
    v.press(keys::character('b'));
    EXPECT_EQ(v.text(1, 3, 10), "Zoek: ab_ ");
    EXPECT_EQ(v.attr(1, 9), attribute(11, 1));
    EXPECT_EQ(v.attr(1, 10), attribute(11, 1));
    EXPECT_EQ(v.screen().runtime.currentColour(), (pc::TextColour{11, 1}));
    v.pressFor(keys::Enter, 0.2);
    EXPECT_EQ(v.text(1, 24, 33), "Zoeken naar `AB' vanaf regel 2...");
}

TEST(PrintScreenDuringWork, APressAfterHelpOverTheContentsWindowStillPrints)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(30)}, {"TAVO.INH", "Inhoud\r\n"}}});
    v.start();
    v.press({keys::character('i'), keys::F1, keys::Enter});
    v.printScreen();
    EXPECT_EQ(v.printed(), expectedJob(31, 30));
}

TEST(PrintScreenHook, MissingDocumentGivesTheKeyBack)
{
    ViewerSession v;
    v.start();
    v.press(keys::Enter);
    EXPECT_TRUE(v.ended());
    EXPECT_EQ(vector5(v), kBiosPrintScreen);
}

TEST(PrintScreenHook, AnUnexpectedEndGivesTheKeyBackToo)
{
    testing_pc::TestPc t;
    testing_pc::TempDir dir;
    tavodoc::Context ctx(t.runtime);
    // The machine stops at the viewer's first wait, the message box.
    EXPECT_THROW(tavodoc::runViewer(ctx), host::MachineHalted);
    EXPECT_EQ(t.machine.vectors().get(5), kBiosPrintScreen);
}

// The machine stops just as F1 or Print-Screen comes in: on the way out no
// help opens and no print job starts, and the key is given back all the same.
TEST(PrintScreenHook, AnUnexpectedEndServesNoWaitingEvent)
{
    for (const bool printScreen : {false, true}) {
        SCOPED_TRACE(printScreen ? "Print-Screen" : "F1");
        testing_pc::TempDir dir;
        dir.write("TAVO.DOC", lines(30));
        auto config = testing_pc::configFor(pc::Adapter::Vga);
        config.directory = dir.path();
        testing_pc::TestPc t(config);
        tavodoc::Context ctx(t.runtime);
        int waits = 0;
        t.display.setIdleHook([&](pc::Machine& machine, std::int64_t) {
            ++waits;
            printScreen ? machine.printScreenPressed() : machine.keyPressed(keys::F1);
            throw host::MachineHalted();
        });
        EXPECT_THROW(tavodoc::runViewer(ctx), host::MachineHalted);
        EXPECT_EQ(waits, 1);
        EXPECT_EQ(t.machine.vectors().get(5), kBiosPrintScreen);
        EXPECT_EQ(dynamic_cast<doubles::RecordingPrinter&>(t.machine.printer().target()).received, "");
    }
}

}  // namespace
