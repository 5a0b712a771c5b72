/*
 * Runs a test PC on a display whose clock is simulated and whose input is scripted. Input is
 * queued by time, by turn or on a condition, and the runtime's own calls (print, idle, checkpoint)
 * deliver it, so no real waiting is involved.
 */
#include <gtest/gtest.h>

#include "doubles/recording_printer.h"
#include "harness/machine_fixture.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::kSecond;
using testing_pc::TestPc;
namespace keys = pc::keys;

TEST(HeadlessDisplay, ClockMovesOnlyWhileTheProgramWaits)
{
    TestPc t;
    // With no allowance, an idle that nothing will end throws MachineHalted instead of moving the
    // clock.
    t.display.setIdleAllowance(10 * kSecond);
    for (int i = 0; i < 1000; ++i) t.runtime.print("busy");
    EXPECT_EQ(t.display.now(), 0);
    t.runtime.idle();
    EXPECT_EQ(t.display.now(), t.machine.clock().nextTickAfter(0));
}

TEST(HeadlessDisplay, ScriptedInputArrivesInOrderWhenDue)
{
    TestPc t;
    t.display.at(kSecond, host::KeyPress{keys::character('a')});
    t.display.next(host::KeyPress{keys::character('b')});
    while (!t.runtime.keyWaiting()) t.runtime.idle();
    EXPECT_GE(t.display.now(), kSecond);
    // The loop stops at the first key; the second may still be coming down the keyboard's line.
    testing_pc::letKeysArrive(t.machine);
    EXPECT_EQ(t.runtime.inkey(), "a");
    EXPECT_EQ(t.runtime.inkey(), "b");
}

TEST(HeadlessDisplay, InputOnACondition)
{
    TestPc t;
    t.display.when([](pc::Machine& m) { return m.video().character(0, 0) == 'G'; },
                   host::KeyPress{keys::character('k')});
    // locate counts from 1 and character from 0: both mean the top left cell, where G later
    // overwrites F.
    t.runtime.locate(1, 1);
    t.runtime.print("F");
    EXPECT_FALSE(t.runtime.keyWaiting());
    t.runtime.locate(1, 1);
    t.runtime.print("G");
    EXPECT_TRUE(t.runtime.keyWaiting());
}

TEST(HeadlessDisplay, HaltsAWaitThatNothingWillEnd)
{
    TestPc t;
    EXPECT_THROW(t.runtime.idle(), host::MachineHalted);
    TestPc patient;
    patient.display.setIdleAllowance(2 * kSecond);
    EXPECT_THROW(for (;;) patient.runtime.idle(), host::MachineHalted);
    EXPECT_GE(patient.display.now(), 2 * kSecond);
    // Idles step by clock ticks of about 55 ms, so the halt may overshoot slightly.
    EXPECT_LT(patient.display.now(), 2 * kSecond + kSecond / 10);
}

TEST(HeadlessDisplay, MouseAndPrintScreenInput)
{
    TestPc t;
    t.display.next(host::MouseMove{8, 16});
    t.display.next(host::MouseButtons{pc::Mouse::kRight});
    t.display.next(host::PrintScreenPress{});
    t.runtime.checkpoint();
    EXPECT_EQ(t.machine.mouse().buttons(), pc::Mouse::kRight);
    EXPECT_EQ(t.machine.mouse().takeMotion().vertical, 16);
    EXPECT_FALSE(dynamic_cast<doubles::RecordingPrinter&>(t.machine.printer().target()).received.empty());
}

}  // namespace
