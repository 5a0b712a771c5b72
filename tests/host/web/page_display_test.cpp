// The page's display: a wait returns to the page until input, or until the
// next moment something is due; only changed scan lines go to the canvas;
// working, the PC gives the page a moment every frame; the page can switch
// the PC off; the mouse reports at a PC mouse's rate.

#include <gtest/gtest.h>

#include "fake_page.h"
#include "host/loop/lifecycle.h"
#include "host/web/page_display.h"
#include "host/window/picture.h"
#include "pc/machine.h"

namespace {

using host::kUntilWoken;
using host::web::DomKey;
using testing_web::FakePage;

const host::window::ConsoleFonts& fonts()
{
    static const host::window::ConsoleFonts read;
    return read;
}

struct PagePc {
    PagePc()
    {
        // The cursor starts switched off.
        machine.video().setCursorShape(0x20, 0);
    }
    FakePage page;
    host::web::PageDisplay display{page, fonts()};
    pc::Machine machine{pc::MachineConfig{}, display};

    // The reader presses a key at the display's next wait, after `millis`.
    void keyAtWait()
    {
        page.onWait = [this](int millis) {
            if (millis > 0) page.clock += millis * 1000LL;
            display.input().keyDown(DomKey{"KeyA", "a"});
        };
    }
};

TEST(PageDisplay, AWaitWithNothingDueSetsNoTimer)
{
    PagePc pc;
    pc.keyAtWait();
    pc.display.idle(pc.machine, pc::kNoDeadline);
    EXPECT_EQ(pc.page.waits, std::vector<int>{kUntilWoken});
    EXPECT_TRUE(pc.machine.keysOnTheWay() || pc.machine.keyboard().size() == 1);
}

TEST(PageDisplay, AWaitEndsAtTheNextBlinkTurnOrTheDeadline)
{
    PagePc blinking;
    blinking.machine.video().put(3, 3, 'B', 0x8F);
    blinking.keyAtWait();
    blinking.display.idle(blinking.machine, pc::kNoDeadline);
    const int turn = static_cast<int>((host::window::nextBlinkTurn(70, 0) + 999) / 1000);
    EXPECT_EQ(blinking.page.waits, std::vector<int>{turn});

    PagePc timed;
    timed.page.onWait = [&timed](int millis) { timed.page.clock += millis * 1000LL; };
    timed.display.idle(timed.machine, 250000);
    EXPECT_EQ(timed.page.waits, std::vector<int>{250});
}

TEST(PageDisplay, OnlyTheScanLinesThatChangedGoToTheCanvas)
{
    PagePc pc;
    pc.display.idle(pc.machine, 0);
    ASSERT_EQ(pc.page.shown.size(), 1u);
    EXPECT_EQ(pc.page.shown[0].width, 720);
    EXPECT_EQ(pc.page.shown[0].height, 400);
    EXPECT_EQ(pc.page.shown[0].first, 0);
    EXPECT_EQ(pc.page.shown[0].count, 400);

    pc.display.idle(pc.machine, 0);
    EXPECT_EQ(pc.page.shown.size(), 1u) << "nothing changed";

    pc.machine.video().put(5, 10, 'A', 0x07);
    pc.display.idle(pc.machine, 0);
    ASSERT_EQ(pc.page.shown.size(), 2u);
    EXPECT_GE(pc.page.shown[1].first, 5 * 16);
    EXPECT_LE(pc.page.shown[1].first + pc.page.shown[1].count, 6 * 16);
    EXPECT_GT(pc.page.shown[1].count, 0);
}

TEST(PageDisplay, WorkGivesThePageAMomentEveryFrame)
{
    PagePc pc;
    for (int millis = 0; millis < 100; ++millis) {
        pc.page.clock = millis * 1000LL;
        pc.display.poll(pc.machine);
    }
    EXPECT_GE(pc.page.breaths, 100 / 17);
    EXPECT_LE(pc.page.breaths, 100 / 16 + 1);
}

TEST(PageDisplay, ThePageSwitchesThePcOff)
{
    PagePc pc;
    pc.page.onWait = [&pc](int) { pc.display.switchOff(); };
    EXPECT_THROW(pc.display.idle(pc.machine, pc::kNoDeadline), host::SwitchedOff);
    pc.page.clock += 5000;
    EXPECT_THROW(pc.display.poll(pc.machine), host::SwitchedOff);
}

TEST(PageInput, MotionIsMeasuredAgainstTheBoxAndReportedAtTheMouseRate)
{
    PagePc pc;
    auto& input = pc.display.input();
    const int x = pc.machine.mouse().x(), y = pc.machine.mouse().y();
    // A tenth of the box across and a fifth down: 8 columns and 5 rows.
    input.mouseMoved(72, 108, 720, 540, 25);
    EXPECT_TRUE(input.deliver(pc.machine, 0));
    EXPECT_EQ(pc.machine.mouse().x(), x + 8 * 8);
    EXPECT_EQ(pc.machine.mouse().y(), y + 5 * 8);
    input.mouseMoved(-72, 0, 720, 540, 25);
    EXPECT_FALSE(input.deliver(pc.machine, 10000));
    EXPECT_EQ(input.nextReport(), 25000);
    EXPECT_TRUE(input.deliver(pc.machine, 25000));
    EXPECT_EQ(pc.machine.mouse().x(), x);
    // The wheel away from the reader: a row up.
    input.wheel(1);
    EXPECT_TRUE(input.deliver(pc.machine, 50000));
    EXPECT_EQ(pc.machine.mouse().y(), y + 4 * 8);
}

}  // namespace
