#include "tavodoc/interaction/screen_frame.h"

#include <gtest/gtest.h>

#include "harness/context_fixture.h"

namespace {

using testing_pc::attribute;
using testing_pc::TestPc;

struct Frame : testing_pc::ContextTest {
    void SetUp() override { ctx.TITEL = "Uitleg voor het spel TAVO"; }
};

const std::string kLegend =
    std::string("Toetsen: <\x18><\x19><PgDn><PgUp> \xBA F1=Help \xBA <Esc> KEP Desktop \xBA Regelnr:");

class FrameRows : public Frame, public ::testing::WithParamInterface<int> {};

TEST_P(FrameRows, TitleLegendAndCounterInTheStatusColours)
{
    const int n = GetParam();
    tavodoc::DRAWSCREEN(ctx, static_cast<tavodoc::Integer>(n));
    EXPECT_EQ(t.text(1, 28, 25), "Uitleg voor het spel TAVO");
    EXPECT_EQ(t.text(n, 3, 68), kLegend);
    EXPECT_EQ(t.character(n, 31), 186);
    EXPECT_EQ(t.character(n, 41), 186);
    EXPECT_EQ(t.character(n, 61), 186);
    EXPECT_EQ(t.text(n, 71, 10), "   0/  0 \xDE");
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(t.attr(1, column), attribute(0, 3));
        EXPECT_EQ(t.attr(n, column), attribute(0, 3));
    }
    EXPECT_FALSE(t.machine.video().cursorVisible());
    t.runtime.print("x");
    EXPECT_EQ(t.attr(n, 79), attribute(7, 0));
}

INSTANTIATE_TEST_SUITE_P(Rows, FrameRows, ::testing::Values(25, 43, 50));

TEST_F(Frame, TitlesOfTwentyFiveAndTwentySixCharactersEndInColumnFiftyTwo)
{
    ctx.TITEL = "Uitleg voor het spel TAVO!";
    tavodoc::DRAWSCREEN(ctx, 25);
    EXPECT_EQ(t.character(1, 27), 'U');
    EXPECT_EQ(t.character(1, 52), '!');
}

TEST_F(Frame, CounterOverflowReachesTheBar)
{
    ctx.EERSTEREGEL = 1000;
    ctx.LENGTE = 999;
    tavodoc::DRAWSCREEN(ctx, 25);
    EXPECT_EQ(t.text(25, 72, 9), "%1000/999");
}

TEST_F(Frame, SmallNumbersArePaddedOnTheLeft)
{
    ctx.EERSTEREGEL = 7;
    ctx.LENGTE = 42;
    tavodoc::DRAWSCREEN(ctx, 25);
    EXPECT_EQ(t.text(25, 72, 7), "  7/ 42");
}

}  // namespace
