#include "tavodoc/shell/print_screen_hook.h"

#include <gtest/gtest.h>

#include "harness/viewer_session.h"
#include "platform/bios_keys.h"
#include "tavodoc/shell/viewer.h"

namespace {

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
    v.display().when([](pc::Machine& m) { return m.video().character(10, 2) == 'R'; }, pc::PrintScreenPress{});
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
    v.display().next(pc::PrintScreenPress{});
    v.display().at(v.display().now() + testing_pc::kSecond, pc::PrintScreenPress{});
    v.wait(2);
    EXPECT_EQ(v.printer().endedJobs, 1);
    const auto once = v.printed();
    v.printScreen();
    EXPECT_EQ(v.printer().endedJobs, 2);
    EXPECT_EQ(v.printed(), once + once);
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
    EXPECT_THROW(tavodoc::runViewer(ctx), pc::MachineHalted);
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
            throw pc::MachineHalted();
        });
        EXPECT_THROW(tavodoc::runViewer(ctx), pc::MachineHalted);
        EXPECT_EQ(waits, 1);
        EXPECT_EQ(t.machine.vectors().get(5), kBiosPrintScreen);
        EXPECT_EQ(dynamic_cast<pc::RecordingPrinter&>(t.machine.printer().target()).received, "");
    }
}

}  // namespace
