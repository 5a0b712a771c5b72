#include "kepdorv/timed_wait.h"

#include <gtest/gtest.h>

#include "harness/machine_fixture.h"
#include "pc/bios_keys.h"

namespace {

using kepdorv::Kit;
using kepdorv::NO;
using kepdorv::WACHTOPREACTIE;
using kepdorv::YES;
using testing_pc::kSecond;
using testing_pc::TestPc;
namespace keys = pc::keys;

struct TimedWait : ::testing::Test {
    TestPc t;
    Kit kit{t.runtime};
    void SetUp() override
    {
        kit.MUISJA = YES;
        t.display.setIdleAllowance(30 * kSecond);
    }
};

TEST_F(TimedWait, WithoutLimitOnlyAKeyOrClickEndsIt)
{
    for (float limit : {0.0f, -1.0f}) {
        TestPc idle;
        Kit idleKit{idle.runtime};
        idle.display.setIdleAllowance(30 * kSecond);
        EXPECT_THROW(WACHTOPREACTIE(idleKit, limit), host::MachineHalted) << limit;
    }
    t.display.at(10 * kSecond, host::KeyPress{keys::Enter});
    WACHTOPREACTIE(kit, 0);
    EXPECT_NEAR(t.seconds(), 10.0, 0.06);
    EXPECT_FALSE(t.runtime.keyWaiting());
}

TEST_F(TimedWait, HalfASecondEndsAtTheFirstClockStepAfterIt)
{
    WACHTOPREACTIE(kit, 0.5f);
    EXPECT_GE(t.seconds(), 0.5);
    EXPECT_LE(t.seconds(), 0.56);
}

TEST_F(TimedWait, WaitingKeyEndsItAtOnceAndIsConsumed)
{
    t.machine.keyPressed(keys::character('x'));
    WACHTOPREACTIE(kit, 4.0f);
    EXPECT_EQ(t.display.now(), 0);
    EXPECT_FALSE(t.runtime.keyWaiting());
}

TEST_F(TimedWait, ExtendedKeyIsTakenAsOneKey)
{
    t.machine.keyPressed(keys::PgDn);
    t.machine.keyPressed(keys::character('n'));
    testing_pc::letKeysArrive(t.machine);
    WACHTOPREACTIE(kit, 0);
    EXPECT_EQ(t.runtime.inkey(), "n");
}

TEST_F(TimedWait, KeyDuringTheWaitEndsIt)
{
    t.display.at(kSecond, host::KeyPress{keys::Esc});
    WACHTOPREACTIE(kit, 4.0f);
    EXPECT_NEAR(t.seconds(), 1.0, 0.06);
}

TEST_F(TimedWait, HeldButtonEndsItWhenReleased)
{
    t.machine.mouseButtons(pc::Mouse::kLeft);
    t.display.at(2 * kSecond, host::MouseButtons{0});
    WACHTOPREACTIE(kit, 0);
    EXPECT_NEAR(t.seconds(), 2.0, 0.06);
    EXPECT_EQ(t.machine.mouse().buttons(), 0);
}

TEST_F(TimedWait, MouseIsIgnoredWithoutMuisja)
{
    kit.MUISJA = NO;
    t.machine.mouseButtons(pc::Mouse::kLeft);
    t.machine.clearLogs();
    WACHTOPREACTIE(kit, 1.0f);
    EXPECT_NEAR(t.seconds(), 1.0, 0.06);
    for (const auto& call : t.machine.interruptLog()) EXPECT_NE(call.number, 0x33);
}

TEST_F(TimedWait, TrapsAreServedWhileItWaits)
{
    int helps = 0;
    t.runtime.onKey([&] { ++helps; });
    t.runtime.keyTrap(pc::TrapState::On);
    t.display.at(kSecond / 10, host::KeyPress{keys::F1});
    WACHTOPREACTIE(kit, 0.5f);
    EXPECT_EQ(helps, 1);
    EXPECT_GE(t.seconds(), 0.5);
}

TEST(TimedWaitAtMidnight, EndsOnTime)
{
    auto config = testing_pc::configFor(pc::Adapter::Vga);
    config.startMicrosOfDay = 24LL * 3600 * kSecond - kSecond / 5;
    TestPc t(config);
    t.display.setIdleAllowance(30 * kSecond);
    Kit kit{t.runtime};
    WACHTOPREACTIE(kit, 0.5f);
    EXPECT_GE(t.seconds(), 0.45);
    EXPECT_LE(t.seconds(), 0.56);
}

}  // namespace
