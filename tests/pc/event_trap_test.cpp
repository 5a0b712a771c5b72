#include "pc/event_trap.h"

#include <gtest/gtest.h>

namespace {

using pc::EventTrap;
using pc::TrapState;

TEST(EventTrap, OnCallsTheHandlerOnceAtTheNextCheckPoint)
{
    EventTrap trap;
    int calls = 0;
    trap.setHandler([&] {
        ++calls;
        EXPECT_EQ(trap.state(), TrapState::Stopped);
    });
    trap.set(TrapState::On);
    trap.service();
    EXPECT_EQ(calls, 0);
    trap.note();
    trap.note();
    trap.service();
    trap.service();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(trap.state(), TrapState::On);
}

TEST(EventTrap, OffDropsEventsAndAWaitingOne)
{
    EventTrap trap;
    int calls = 0;
    trap.setHandler([&] { ++calls; });
    trap.note();
    trap.set(TrapState::On);
    trap.service();
    EXPECT_EQ(calls, 0);

    trap.note();
    trap.set(TrapState::Off);
    trap.set(TrapState::On);
    trap.service();
    EXPECT_EQ(calls, 0);
}

TEST(EventTrap, StoppedRemembersTheEventUntilSwitchedOn)
{
    EventTrap trap;
    int calls = 0;
    trap.setHandler([&] { ++calls; });
    trap.set(TrapState::Stopped);
    trap.note();
    trap.service();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(trap.pending());
    trap.set(TrapState::On);
    trap.service();
    EXPECT_EQ(calls, 1);
}

TEST(EventTrap, HandlerIsNeverReenteredByItsOwnTrap)
{
    EventTrap trap;
    int depth = 0, deepest = 0, calls = 0;
    trap.setHandler([&] {
        ++calls;
        deepest = std::max(deepest, ++depth);
        // The handler switches its own trap on and an event comes meanwhile.
        trap.set(TrapState::On);
        trap.note();
        trap.service();
        --depth;
    });
    trap.set(TrapState::On);
    trap.note();
    trap.service();
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(calls, 1);
    // The event that came during the handler is served after it.
    trap.service();
    EXPECT_EQ(calls, 2);
}

TEST(EventTrap, HandlerThatSwitchesItsTrapOffLeavesItOff)
{
    EventTrap trap;
    trap.setHandler([&] { trap.set(TrapState::Off); });
    trap.set(TrapState::On);
    trap.note();
    trap.service();
    EXPECT_EQ(trap.state(), TrapState::Off);
}

TEST(EventTrap, RunningFlagClearsWhenTheHandlerThrows)
{
    EventTrap trap;
    int calls = 0;
    trap.setHandler([&] {
        if (++calls == 1) throw std::runtime_error("unwound");
    });
    trap.set(TrapState::On);
    trap.note();
    EXPECT_THROW(trap.service(), std::runtime_error);
    trap.set(TrapState::On);
    trap.note();
    trap.service();
    EXPECT_EQ(calls, 2);
}

}  // namespace
