#include "tavodoc/shell/viewer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "harness/viewer_session.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::attribute;
using testing_pc::lines;
using testing_pc::ViewerOptions;
using testing_pc::ViewerSession;
namespace keys = pc::keys;

void expectFarewell(ViewerSession& v)
{
    EXPECT_TRUE(v.ended());
    EXPECT_EQ(v.machine().video().rows(), 25);
    EXPECT_EQ(v.text(1, 1, 38), "Eigenlijk nu terug naar KEP Desktop...");
    EXPECT_EQ(v.attr(1, 1), attribute(7, 0));
    EXPECT_TRUE(v.machine().video().cursorVisible());
    EXPECT_EQ(v.machine().video().cursorRow(), 1);
}

TEST(Viewer, StartsUpWithTheSharedStateAndLeavesWithEscAndJ)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(30)}}});
    v.start();
    const auto& ctx = v.context();
    EXPECT_EQ(ctx.VIDEOKAART, kepdorv::COLOUR_MODE | kepdorv::EGA_COLOUR | kepdorv::VGA_MCGA);
    EXPECT_EQ(ctx.MUISJA, kepdorv::YES);
    EXPECT_EQ(ctx.DISKNUMMER, 11);
    EXPECT_EQ(ctx.TEKST, "TAVO.DOC");
    EXPECT_EQ(ctx.TITEL, "Uitleg voor het spel TAVO");
    EXPECT_EQ(ctx.REGEL.size(), 1050u);
    EXPECT_EQ(ctx.REGELS, 25);
    EXPECT_EQ(ctx.GELUID, kepdorv::YES);
    EXPECT_EQ(ctx.EERSTEREGEL, 1);
    EXPECT_EQ(v.machine().keyTrap().state(), pc::TrapState::On);
    EXPECT_EQ(v.machine().userEventTrap().state(), pc::TrapState::On);

    v.press({keys::Esc, keys::character('J')});
    expectFarewell(v);
    EXPECT_EQ(v.machine().keyTrap().state(), pc::TrapState::Off);
    EXPECT_EQ(v.machine().userEventTrap().state(), pc::TrapState::Off);
}

TEST(Viewer, WithoutAMouseDriverTheMouseIsNotUsed)
{
    ViewerSession v({.mouse = false, .files = {{"TAVO.DOC", lines(30)}}});
    v.start();
    EXPECT_EQ(v.context().MUISJA, kepdorv::NO);
}

TEST(Viewer, RowsStartAtTwentyFiveWhateverTheScreenHad)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(30)}}});
    v.screen().runtime.width(80, 50);
    v.start();
    EXPECT_EQ(v.context().REGELS, 25);
    EXPECT_EQ(v.machine().video().rows(), 25);
}

TEST(Viewer, DetectsTheAdapterInTheModeItWasStartedIn)
{
    ViewerSession v({.adapter = pc::Adapter::Hercules, .files = {{"TAVO.DOC", lines(3)}}});
    v.start();
    EXPECT_EQ(v.context().VIDEOKAART, kepdorv::MONO_MODE | kepdorv::HERCULES);
    EXPECT_EQ(v.machine().video().mode(), 7);
    EXPECT_EQ(v.text(2, 3, 7), "Regel 1");
}

TEST(Viewer, MissingDocumentIsReportedAndTheViewerLeaves)
{
    ViewerSession v;
    v.start();
    EXPECT_EQ(v.text(12, 24, 33), "Bestand TAVO.DOC niet gevonden...");
    EXPECT_EQ(v.text(13, 21, 38), "Druk op een toets voor de KEP Desktop.");
    EXPECT_FALSE(v.ended());
    v.press(keys::Enter);
    expectFarewell(v);
    EXPECT_FALSE(v.machine().keyboard().peek());
}

TEST(Harness, FailsATestWhoseViewerCalledWhatThePcDoesNotEmulate)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(30)}}});
    v.start();
    // As if the viewer had asked the BIOS for teletype output.
    pc::Registers teletype;
    teletype[pc::Reg::Ax] = 0x0E41;
    v.machine().interrupt(0x10, teletype);
    EXPECT_NONFATAL_FAILURE(v.press(keys::Down), "which this PC does not emulate");
}

}  // namespace
