#include "tavodoc/shell/viewer.h"

#include <gtest/gtest.h>

#include "harness/machine_fixture.h"

namespace {

using testing_pc::attribute;
using testing_pc::configFor;
using testing_pc::TestPc;

TEST(Viewer, StartsUpWithTheSharedStateAndLeavesThroughQuit)
{
    TestPc t;
    tavodoc::Context ctx(t.runtime);
    EXPECT_THROW(tavodoc::runViewer(ctx), pc::ProgramEnd);

    EXPECT_EQ(ctx.VIDEOKAART, 58);
    EXPECT_EQ(ctx.MUISJA, kepdorv::YES);
    EXPECT_EQ(ctx.DISKNUMMER, 11);
    EXPECT_EQ(ctx.TEKST, "TAVO.DOC");
    EXPECT_EQ(ctx.TITEL, "Uitleg voor het spel TAVO");
    EXPECT_EQ(ctx.REGEL.size(), 1050u);
    EXPECT_EQ(ctx.LENGTE, 0);
    EXPECT_EQ(ctx.EERSTEREGEL, 0);
    EXPECT_EQ(ctx.REGELS, 25);
    EXPECT_EQ(ctx.GELUID, kepdorv::YES);
    EXPECT_EQ(t.machine.keyTrap().state(), pc::TrapState::Off);
    EXPECT_EQ(t.machine.userEventTrap().state(), pc::TrapState::Off);

    EXPECT_EQ(t.machine.video().rows(), 25);
    EXPECT_EQ(t.text(1, 1, 38), "Eigenlijk nu terug naar KEP Desktop...");
    EXPECT_EQ(t.attr(1, 1), attribute(7, 0));
    EXPECT_TRUE(t.machine.video().cursorVisible());
    EXPECT_EQ(t.machine.video().cursorRow(), 1);
}

TEST(Viewer, WithoutAMouseDriverTheMouseIsNotUsed)
{
    auto config = configFor(pc::Adapter::Vga);
    config.mouse = false;
    TestPc t(config);
    tavodoc::Context ctx(t.runtime);
    EXPECT_THROW(tavodoc::runViewer(ctx), pc::ProgramEnd);
    EXPECT_EQ(ctx.MUISJA, kepdorv::NO);
}

TEST(Viewer, RowsStartAtTwentyFiveWhateverTheScreenHad)
{
    TestPc t;
    t.runtime.width(80, 50);
    tavodoc::Context ctx(t.runtime);
    EXPECT_THROW(tavodoc::runViewer(ctx), pc::ProgramEnd);
    EXPECT_EQ(ctx.REGELS, 25);
    EXPECT_EQ(t.machine.video().rows(), 25);
}

TEST(Viewer, DetectsTheAdapterInTheModeItWasStartedIn)
{
    TestPc t(configFor(pc::Adapter::Hercules));
    tavodoc::Context ctx(t.runtime);
    EXPECT_THROW(tavodoc::runViewer(ctx), pc::ProgramEnd);
    EXPECT_EQ(ctx.VIDEOKAART, 65);
    EXPECT_EQ(t.machine.video().mode(), 7);
}

}  // namespace
