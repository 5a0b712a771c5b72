/*
 * Checks when a key trap (F1) and a user event reach their handlers. keyPressed and setUEvent only
 * leave a request; the handler runs later, inside a runtime call that serves as a check point, and
 * only while its trap is On. Stopped keeps a request until the trap is On again, whereas Off loses
 * a user event and leaves F1 to be read as an ordinary key. A handler may itself call the runtime,
 * so the tests also fix which handlers can run inside each other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "harness/machine_fixture.h"
#include "pc/bios_keys.h"

namespace {

using pc::TrapState;
using testing_pc::TestPc;
namespace keys = pc::keys;

TEST(CheckPoints, EveryRuntimeCallServesAWaitingTrap)
{
    TestPc t;
    int helps = 0;
    t.runtime.onKey([&] { ++helps; });
    t.runtime.keyTrap(TrapState::On);
    t.machine.keyPressed(keys::F1);
    // keyPressed goes to the machine and not through the runtime, so nothing has served the trap
    // yet.
    EXPECT_EQ(helps, 0);
    t.runtime.locate(1, 1);
    EXPECT_EQ(helps, 1);
    // The trap used the key up; inkey must not deliver it a second time.
    EXPECT_EQ(t.runtime.inkey(), "");
}

TEST(CheckPoints, F1IsAKeyWhileItsTrapIsOff)
{
    TestPc t;
    int helps = 0;
    t.runtime.onKey([&] { ++helps; });
    t.machine.keyPressed(keys::F1);
    // F1 has no character of its own: inkey gives a zero byte and the scan code 0x3B. The length
    // is spelled out because the zero would otherwise end the string.
    EXPECT_EQ(t.runtime.inkey(), std::string("\0\x3B", 2));
    EXPECT_EQ(helps, 0);
}

TEST(CheckPoints, StoppedTrapIsServedWhenSwitchedOn)
{
    TestPc t;
    int helps = 0;
    t.runtime.onKey([&] { ++helps; });
    t.runtime.keyTrap(TrapState::Stopped);
    t.machine.keyPressed(keys::F1);
    t.runtime.print("painting");
    EXPECT_EQ(helps, 0);
    t.runtime.keyTrap(TrapState::On);
    t.runtime.print("next");
    EXPECT_EQ(helps, 1);
}

TEST(CheckPoints, HandlerIsNotReenteredByItsOwnTrap)
{
    TestPc t;
    // Collects the nesting depth at each entry. A handler called from within itself would add a 2,
    // and a second run after the first would add another 1.
    std::vector<int> depths;
    int depth = 0;
    t.runtime.onKey([&] {
        depths.push_back(++depth);
        // F1 pressed again while the handler works and calls the runtime.
        t.machine.keyPressed(keys::F1);
        t.runtime.print("x");
        // Even switching the trap On from inside its handler must not let the waiting F1 in.
        t.runtime.keyTrap(TrapState::On);
        t.runtime.print("y");
        --depth;
    });
    t.runtime.keyTrap(TrapState::On);
    t.machine.keyPressed(keys::F1);
    t.runtime.checkpoint();
    EXPECT_EQ(depths, (std::vector<int>{1}));
}

TEST(CheckPoints, SwitchingThePrintRequestTrapOffDropsAWaitingRequest)
{
    TestPc t;
    int prints = 0;
    t.runtime.onUserEvent([&] { ++prints; });
    t.runtime.userEventTrap(TrapState::On);
    t.runtime.setUEvent();
    // Off throws the waiting request away, so switching the trap On again finds nothing to serve.
    t.runtime.userEventTrap(TrapState::Off);
    t.runtime.userEventTrap(TrapState::On);
    t.runtime.checkpoint();
    EXPECT_EQ(prints, 0);
    // While off, requests are lost.
    t.runtime.userEventTrap(TrapState::Off);
    t.runtime.setUEvent();
    t.runtime.userEventTrap(TrapState::On);
    t.runtime.checkpoint();
    EXPECT_EQ(prints, 0);
    t.runtime.setUEvent();
    t.runtime.checkpoint();
    // The one request made while the trap was On is served, so the earlier losses did not disable
    // the trap.
    EXPECT_EQ(prints, 1);
}

TEST(CheckPoints, OneTrapsHandlerCanBeInterruptedByTheOther)
{
    TestPc t;
    std::vector<std::string> order;
    t.runtime.onUserEvent([&] {
        order.push_back("print begins");
        t.machine.keyPressed(keys::F1);
        // This print is a check point inside the user event handler. Only a handler's own trap is
        // held back, so "help" lands between the two print entries.
        t.runtime.print("line");
        order.push_back("print ends");
    });
    t.runtime.onKey([&] { order.push_back("help"); });
    t.runtime.keyTrap(TrapState::On);
    t.runtime.userEventTrap(TrapState::On);
    t.runtime.setUEvent();
    t.runtime.checkpoint();
    EXPECT_EQ(order, (std::vector<std::string>{"print begins", "help", "print ends"}));
}

TEST(CheckPoints, SetUEventIsNoCheckPoint)
{
    TestPc t;
    int prints = 0;
    t.runtime.onUserEvent([&] { ++prints; });
    t.runtime.userEventTrap(TrapState::On);
    t.runtime.setUEvent();
    // Two requests before a check point merge into one, hence a single call of the handler below.
    t.runtime.setUEvent();
    EXPECT_EQ(prints, 0);
    t.runtime.checkpoint();
    EXPECT_EQ(prints, 1);
}

TEST(Delay, PlainDelayServesTrapsButReadsNoKey)
{
    TestPc t;
    int helps = 0;
    t.runtime.onKey([&] { ++helps; });
    t.runtime.keyTrap(TrapState::On);
    t.display.setIdleAllowance(10 * testing_pc::kSecond);
    t.display.at(200000, host::KeyPress{keys::F1});
    t.display.at(300000, host::KeyPress{keys::Esc});
    t.runtime.delay(0.5);
    EXPECT_GE(t.seconds(), 0.5);
    // A clock tick lasts about 0.055 seconds, so the delay may run over by roughly one tick and no
    // more.
    EXPECT_LT(t.seconds(), 0.56);
    EXPECT_EQ(helps, 1);
    // Esc, pressed at 0.3 seconds, is still waiting after the delay, while F1 went to its handler.
    EXPECT_TRUE(t.runtime.keyWaiting());
}

}  // namespace
