#include <gtest/gtest.h>

#include "harness/machine_fixture.h"

namespace {

using pc::Adapter;
using pc::Reg;
using pc::Registers;
using testing_pc::configFor;
using testing_pc::TestPc;

Registers video(TestPc& t, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0)
{
    Registers regs;
    regs[Reg::Ax] = ax;
    regs[Reg::Bx] = bx;
    regs[Reg::Cx] = cx;
    regs[Reg::Dx] = dx;
    t.runtime.interrupt(0x10, regs);
    return regs;
}

void fillRows(TestPc& t)
{
    for (int row = 1; row <= 25; ++row) {
        t.runtime.locate(row, 1);
        t.runtime.print(std::string(80, static_cast<char>('A' + row - 1)));
    }
}

TEST(VideoBios, ScrollUpMovesTheRectangleAndBlanksWithTheGivenAttribute)
{
    TestPc t;
    fillRows(t);
    video(t, 0x0601, 0x0700, 0x0101, 0x174E);  // rows 2-24, columns 2-79
    EXPECT_EQ(t.text(2, 1, 3), "BCC");
    EXPECT_EQ(t.text(23, 78, 3), "XXW");
    EXPECT_EQ(t.text(24, 1, 3), "X  ");
    EXPECT_EQ(t.attr(24, 2), 0x07);
    EXPECT_EQ(t.character(24, 80), 'X');
    EXPECT_EQ(t.text(25, 1, 2), "YY");
}

TEST(VideoBios, ScrollDownMovesTheOtherWay)
{
    TestPc t;
    fillRows(t);
    video(t, 0x0701, 0x1E00, 0x0101, 0x174E);
    EXPECT_EQ(t.text(2, 1, 3), "B  ");
    EXPECT_EQ(t.attr(2, 2), 0x1E);
    EXPECT_EQ(t.text(3, 1, 3), "CBB");
    EXPECT_EQ(t.text(24, 1, 3), "XWW");
}

TEST(VideoBios, ScrollOfZeroLinesBlanksTheRectangle)
{
    TestPc t;
    fillRows(t);
    video(t, 0x0600, 0x0700, 0x0A0A, 0x0C0C);
    EXPECT_EQ(t.text(11, 10, 5), "K   K");
    EXPECT_EQ(t.text(13, 10, 5), "M   M");
    EXPECT_EQ(t.text(14, 10, 5), "NNNNN");
}

TEST(VideoBios, ReadsTheCellAtTheCursor)
{
    TestPc t;
    t.runtime.color(14, 1);
    t.runtime.locate(4, 7);
    t.runtime.print("Q");
    t.runtime.locate(4, 7);
    const auto regs = video(t, 0x0800);
    EXPECT_EQ(regs.low(Reg::Ax), 'Q');
    EXPECT_EQ(regs.high(Reg::Ax), 0x1E);
}

TEST(VideoBios, ReadModeAndColumns)
{
    TestPc colour;
    EXPECT_EQ(video(colour, 0x0F00)[Reg::Ax], 0x5003);
    TestPc mono(configFor(Adapter::Hercules));
    EXPECT_EQ(video(mono, 0x0F00)[Reg::Ax], 0x5007);
}

TEST(VideoBios, ModeSetClearsAndResetsBlink)
{
    TestPc t;
    t.runtime.print("x");
    video(t, 0x1003, 0);
    EXPECT_FALSE(t.machine.video().blink());
    video(t, 0x0003);
    EXPECT_TRUE(t.machine.video().blink());
    EXPECT_EQ(t.character(1, 1), ' ');
    // A mode the adapter does not have changes nothing.
    video(t, 0x0013);
    EXPECT_EQ(t.machine.video().mode(), 3);
    TestPc mda(configFor(Adapter::Mda));
    video(mda, 0x0003);
    EXPECT_EQ(mda.machine.video().mode(), 7);
}

TEST(VideoBios, BlinkToggleOnlyWhereTheBiosHasIt)
{
    TestPc cga(configFor(Adapter::Cga));
    video(cga, 0x1003, 0);
    EXPECT_TRUE(cga.machine.video().blink());
    TestPc ega(configFor(Adapter::Ega));
    video(ega, 0x1003, 0);
    EXPECT_FALSE(ega.machine.video().blink());
}

TEST(VideoBios, EightByEightFontGivesTheTallScreens)
{
    TestPc vga;
    video(vga, 0x1112);
    EXPECT_EQ(vga.machine.video().rows(), 50);
    TestPc ega(configFor(Adapter::Ega));
    video(ega, 0x1112);
    EXPECT_EQ(ega.machine.video().rows(), 43);
    TestPc cga(configFor(Adapter::Cga));
    video(cga, 0x1112);
    EXPECT_EQ(cga.machine.video().rows(), 25);
}

TEST(VideoBios, CursorShapeHidesTheCursor)
{
    TestPc t;
    video(t, 0x0100, 0, 0x2607);
    EXPECT_FALSE(t.machine.video().cursorVisible());
    video(t, 0x0200, 0, 0, 0x0509);
    const auto regs = video(t, 0x0300);
    EXPECT_EQ(regs[Reg::Dx], 0x0509);
    EXPECT_EQ(regs[Reg::Cx], 0x2607);
}

}  // namespace
