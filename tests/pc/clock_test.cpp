#include "pc/clock.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kSecond = 1000000;
constexpr std::int64_t kHour = 3600 * kSecond;

TEST(Clock, StepsEighteenPointTwoTimesASecond)
{
    const pc::Clock clock(12 * kHour);
    const auto start = clock.ticksAt(0);
    EXPECT_EQ(clock.ticksAt(10 * kSecond) - start, 182u);
    EXPECT_NEAR(clock.timerAt(10 * kSecond) - clock.timerAt(0), 10.0, 0.06);
}

TEST(Clock, NextTickIsWhereTheCountSteps)
{
    const pc::Clock clock(12 * kHour + 12345);
    std::int64_t t = 0;
    for (int i = 0; i < 50; ++i) {
        const auto next = clock.nextTickAfter(t);
        ASSERT_GT(next, t);
        EXPECT_EQ(clock.ticksAt(next - 1), clock.ticksAt(t));
        EXPECT_EQ(clock.ticksAt(next), clock.ticksAt(t) + 1);
        t = next;
    }
    EXPECT_NEAR(static_cast<double>(t), 50 * pc::kTickMicros, pc::kTickMicros);
}

TEST(Clock, TimeOfDayStartsAgainAtMidnight)
{
    const pc::Clock clock(24 * kHour - kSecond / 2);
    EXPECT_GT(clock.timerAt(0), 86399.0f);
    EXPECT_LT(clock.timerAt(kSecond), 1.0f);
    EXPECT_LT(clock.ticksAt(kSecond), 19u);
}

}  // namespace
