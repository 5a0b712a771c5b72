/*
 * Calls the INT 33h mouse services through the runtime and checks the registers that come back.
 * The tests play the host with mouseMoved and mouseButtons, then ask through mouse() or, where a
 * button number is needed in BX, through transitions(). Motion, clicks and press counts gather in
 * the machine between calls, and asking for them clears them, so the order of feeding and asking
 * is part of what is tested.
 */
#include <gtest/gtest.h>

#include "harness/machine_fixture.h"

namespace {

using pc::Reg;
using pc::Registers;
using testing_pc::configFor;
using testing_pc::TestPc;

Registers mouse(TestPc& t, std::uint16_t function)
{
    Registers regs;
    regs[Reg::Ax] = function;
    t.runtime.interrupt(0x33, regs);
    return regs;
}

TEST(MouseDriver, ReportsItsPresence)
{
    TestPc t;
    const auto regs = mouse(t, 0);
    EXPECT_EQ(regs[Reg::Ax], 0xFFFF);
    // AX with all bits set means that a driver is installed; BX is its number of buttons.
    EXPECT_EQ(regs[Reg::Bx], 3);
}

TEST(MouseDriver, AbsentDriverLeavesTheRegisters)
{
    auto config = configFor(pc::Adapter::Vga);
    config.mouse = false;
    TestPc t(config);
    EXPECT_EQ(mouse(t, 0)[Reg::Ax], 0);
    t.machine.mouseMoved(50, 50);
    // The move by 50, 50 must not show: with no driver to answer, CX and DX keep the zeros they
    // had before the call.
    const auto motion = mouse(t, 0x0B);
    EXPECT_EQ(motion[Reg::Cx], 0);
    EXPECT_EQ(motion[Reg::Dx], 0);
}

TEST(MouseDriver, MotionCountersAreSignedAndResetByTheCall)
{
    TestPc t;
    t.machine.mouseMoved(8, -16);
    t.machine.mouseMoved(8, -16);
    auto regs = mouse(t, 0x0B);
    // The counters are 16-bit two's complement, so the cast has to come before the comparison:
    // twice -16 is -32, which DX holds as 0xFFE0.
    EXPECT_EQ(static_cast<std::int16_t>(regs[Reg::Cx]), 16);
    EXPECT_EQ(static_cast<std::int16_t>(regs[Reg::Dx]), -32);
    regs = mouse(t, 0x0B);
    EXPECT_EQ(regs[Reg::Cx], 0);
    EXPECT_EQ(regs[Reg::Dx], 0);
}

TEST(MouseDriver, ButtonStateInBitsZeroToTwo)
{
    TestPc t;
    EXPECT_EQ(mouse(t, 3)[Reg::Bx], 0);
    t.machine.mouseButtons(pc::Mouse::kLeft | pc::Mouse::kMiddle);
    // Left is bit 0 and middle is bit 2, so 1 + 4 = 5.
    EXPECT_EQ(mouse(t, 3)[Reg::Bx], 5);
    t.machine.mouseButtons(0);
    EXPECT_EQ(mouse(t, 3)[Reg::Bx], 0);
}

TEST(MouseDriver, AClickOverBeforeTheProgramLooksShowsAsDownOnce)
{
    TestPc t;
    t.machine.mouseButtons(pc::Mouse::kRight);
    t.machine.mouseButtons(0);
    EXPECT_EQ(mouse(t, 3)[Reg::Bx], pc::Mouse::kRight);
    EXPECT_EQ(mouse(t, 3)[Reg::Bx], 0);
}

Registers transitions(TestPc& t, std::uint16_t function, std::uint16_t button)
{
    Registers regs;
    regs[Reg::Ax] = function;
    regs[Reg::Bx] = button;
    t.runtime.interrupt(0x33, regs);
    return regs;
}

TEST(MouseDriver, CountsPressesAndReleasesWithThePlaceOfTheLast)
{
    TestPc t;
    mouse(t, 0);
    t.machine.mouseButtons(pc::Mouse::kLeft);
    t.machine.mouseButtons(0);
    t.machine.mouseMoved(80, 0);  // ten cells right
    t.machine.mouseButtons(pc::Mouse::kLeft);
    auto presses = transitions(t, 5, 0);
    EXPECT_EQ(presses[Reg::Ax], pc::Mouse::kLeft);
    EXPECT_EQ(presses[Reg::Bx], 2);
    // The reset puts the pointer at column 320; the move of 80 makes the second press land at 400.
    EXPECT_EQ(presses[Reg::Cx], 400);
    // Asking for the presses cleared their count, but not that of the releases, read next.
    EXPECT_EQ(transitions(t, 5, 0)[Reg::Bx], 0);
    auto releases = transitions(t, 6, 0);
    EXPECT_EQ(releases[Reg::Bx], 1);
    // The single release came before the move, so its place is still the 320 of the reset.
    EXPECT_EQ(releases[Reg::Cx], 320);
    EXPECT_EQ(transitions(t, 5, 1)[Reg::Bx], 0);
}

TEST(MouseDriver, PositionFollowsTheDefaultRatio)
{
    TestPc t;
    mouse(t, 0);
    const auto before = mouse(t, 3);
    t.machine.mouseMoved(8, 16);  // one cell right and one down
    const auto after = mouse(t, 3);
    EXPECT_EQ(after[Reg::Cx] - before[Reg::Cx], 8);
    // Down takes twice the motion that right does: 16 counts move 8 positions here, against 8
    // counts for 8 across.
    EXPECT_EQ(after[Reg::Dx] - before[Reg::Dx], 8);
    // Far more than the screen in both directions, so the position must stop at the edges, 0 and
    // 199.
    t.machine.mouseMoved(-10000, 10000);
    EXPECT_EQ(mouse(t, 3)[Reg::Cx], 0);
    EXPECT_EQ(mouse(t, 3)[Reg::Dx], 199);
}

}  // namespace
