/*
 * Queues tones, both through the runtime and on a Speaker of its own, and compares what the sink
 * recorded. Lengths are given in clock ticks and recorded times are in microseconds. A tone starts
 * when the one before it ends, and the program goes on meanwhile until the 32 places are taken;
 * then sound() idles until one is free.
 */
#include <gtest/gtest.h>

#include "harness/machine_fixture.h"

namespace {

using testing_pc::TestPc;

TEST(Speaker, TonesPlayOneAfterAnotherInTheBackground)
{
    TestPc t;
    t.runtime.sound(500, 0.2);
    t.runtime.sound(700, 0.2);
    EXPECT_EQ(t.display.now(), 0);  // queuing does not wait
    const auto& tones = t.tones();
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].startMicros, 0);
    // The second tone starts where the first ends, 0.2 ticks in; the tolerance of 1 allows for
    // rounding to whole microseconds.
    EXPECT_NEAR(static_cast<double>(tones[1].startMicros), 0.2 * pc::kTickMicros, 1);
    EXPECT_DOUBLE_EQ(tones[1].frequency, 700);
    EXPECT_EQ(tones[1].endMicros - tones[1].startMicros, pc::Speaker::lengthOf(0.2));
}

TEST(Speaker, FullQueueMakesTheProgramWaitForAPlace)
{
    TestPc t;
    t.display.setIdleAllowance(60 * testing_pc::kSecond);
    for (int i = 0; i < 32; ++i) t.runtime.sound(1000, 1);
    EXPECT_EQ(t.display.now(), 0);
    t.runtime.sound(1000, 1);
    // The 33rd tone could only be queued once the first had played.
    EXPECT_GE(static_cast<double>(t.display.now()), pc::kTickMicros - 1);
    // Less than two ticks: the program waits for one place and not for the queue to empty.
    EXPECT_LT(static_cast<double>(t.display.now()), 2 * pc::kTickMicros);
    EXPECT_EQ(t.tones().size(), 33u);
}

TEST(Speaker, ToneThePcCannotPlayIsSkipped)
{
    TestPc t;
    // The playable range is 37 to 32767, both included, as the last two calls show. A length of
    // zero or less is skipped as well.
    for (double f : {36.0, 32768.0, 100000.0, -5.0}) t.runtime.sound(f, 1);
    t.runtime.sound(440, 0);
    t.runtime.sound(440, -1);
    EXPECT_TRUE(t.tones().empty());
    t.runtime.sound(37, 1);
    t.runtime.sound(32767, 1);
    EXPECT_EQ(t.tones().size(), 2u);
}

TEST(Speaker, QueueLengthCountsUnfinishedTones)
{
    doubles::ToneRecord record;
    pc::Speaker speaker(record);
    for (int i = 0; i < 32; ++i) speaker.queue(440, 1, 0);
    EXPECT_FALSE(speaker.hasRoom(0));
    const auto firstEnd = record.tones().front().endMicros;
    // The place is still taken one microsecond before the tone's end and becomes free exactly at
    // it.
    EXPECT_FALSE(speaker.hasRoom(firstEnd - 1));
    EXPECT_TRUE(speaker.hasRoom(firstEnd));
    EXPECT_EQ(speaker.pending(record.tones().back().endMicros), 0u);
}

TEST(Speaker, HandsEveryToneToItsSinkLongAfterTheQueueHasTurnedOver)
{
    doubles::ToneRecord record;
    pc::Speaker speaker(record);
    std::int64_t now = 0;
    // 70000 is more than a 16-bit count can hold, and turns the 32 places over more than two
    // thousand times.
    for (int i = 0; i < 70000; ++i) {
        while (!speaker.hasRoom(now)) now += 1000;
        ASSERT_TRUE(speaker.queue(100 + i % 1000, 0.1, now));
    }
    ASSERT_EQ(record.tones().size(), 70000u);
    for (std::size_t i = 1; i < record.tones().size(); ++i) {
        // Time advances only while the queue is full, so it does not run dry and the tones must
        // join without a gap or an overlap.
        ASSERT_EQ(record.tones()[i].startMicros, record.tones()[i - 1].endMicros) << "tone " << i;
    }
    // 69999 % 1000 is 999, so the last tone has frequency 1099.
    EXPECT_DOUBLE_EQ(record.tones().back().frequency, 100 + 69999 % 1000);
}

}  // namespace
