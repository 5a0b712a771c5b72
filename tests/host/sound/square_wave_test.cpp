/*
 * Renders tones placed by sample index and measures the samples with the waveform analysis, so no
 * stored waveform is compared. Tones are queued with add, and successive render calls hand out
 * consecutive stretches of the same timeline. The checks cover where a tone begins and ends, how
 * it fades at its edges, and what happens when tones touch, overlap, arrive late or are too high
 * to play.
 */
#include "host/sound/square_wave.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/sound/wav_analysis.h"

namespace {

using host::sound::PlacedTone;
using host::sound::SquareWave;
using testing_sound::Burst;

std::vector<std::int16_t> render(SquareWave& wave, std::size_t count)
{
    std::vector<std::int16_t> samples(count);
    wave.render(samples.data(), count);
    return samples;
}

TEST(SquareWave, MachineTimeToSamples)
{
    EXPECT_EQ(host::sound::sampleAt(0), 0);
    EXPECT_EQ(host::sound::sampleAt(1000000), 48000);
    EXPECT_EQ(host::sound::sampleAt(10), 0);  // 0.48 of a sample
    // 11 microseconds are 0.528 of a sample, so the conversion rounds to the nearest sample and
    // does not cut off.
    EXPECT_EQ(host::sound::sampleAt(11), 1);
}

TEST(SquareWave, ToneStartsAtItsPlaceRampsInAndOutWithinAMillisecond)
{
    SquareWave wave;
    wave.add(PlacedTone{1000, 480, 480 + 4800});
    const auto samples = render(wave, 6000);
    const auto found = testing_sound::bursts(samples);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].start, 480u);
    // A burst ends after its last nonzero sample, and the fade may round the final samples to
    // zero, so the end may fall up to two samples early.
    EXPECT_GE(found[0].end, 480u + 4800 - 2);
    EXPECT_LE(found[0].end, 480u + 4800);
    // No click: the first and last samples are quiet, full volume within
    // a millisecond.
    EXPECT_LT(std::abs(samples[480]), host::sound::kAmplitude / 8);
    EXPECT_LT(std::abs(samples[480 + 4799]), host::sound::kAmplitude / 8);
    int loudest = 0;
    // At 1000 Hz a period is 48 samples, so this window, one millisecond into the tone, spans a
    // full period and must contain the peak.
    for (std::size_t i = 480 + 48; i < 480 + 96; ++i) loudest = std::max(loudest, std::abs(int{samples[i]}));
    EXPECT_GE(loudest, host::sound::kAmplitude * 9 / 10);
    EXPECT_LE(loudest, host::sound::kAmplitude * 11 / 10);
    const auto tones = testing_sound::tonesIn(samples, found[0]);
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_NEAR(tones[0].frequency, 1000, 10);
    EXPECT_TRUE(wave.silent());
}

TEST(SquareWave, ToneAfterToneKeepsThePhaseWithoutAGap)
{
    SquareWave wave;
    wave.add(PlacedTone{500, 0, 2400});
    wave.add(PlacedTone{1500, 2400, 4800});
    const auto samples = render(wave, 4900);
    const auto found = testing_sound::bursts(samples);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_LT(testing_sound::longestDip(samples, found[0]), 12u);
    const auto tones = testing_sound::tonesIn(samples, found[0]);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_NEAR(tones[0].frequency, 500, 5);
    EXPECT_NEAR(tones[1].frequency, 1500, 15);
    EXPECT_NEAR(tones[1].start, 2400, 12);
}

TEST(SquareWave, ToneThatWouldOverlapFollowsTheOneBefore)
{
    SquareWave wave;
    wave.add(PlacedTone{800, 0, 1000});
    // Asks for sample 500 while the first tone lasts to 1000. The start moves to 1000 and the end
    // stays, so 500 samples are left of it.
    wave.add(PlacedTone{1200, 500, 1500});
    EXPECT_EQ(wave.end(), 1500);
    wave.add(PlacedTone{1200, 1600, 1600});  // no samples
    EXPECT_EQ(wave.end(), 1500);
    const auto tones = testing_sound::tonesIn(render(wave, 1600), Burst{0, 1500});
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_NEAR(tones[1].start, 1000, 12);
}

TEST(SquareWave, FollowerThatComesLateRampsInRatherThanClicks)
{
    SquareWave wave;
    wave.add(PlacedTone{1000, 0, 960});
    auto first = render(wave, 960);
    EXPECT_LT(std::abs(first.back()), host::sound::kAmplitude / 8);
    // The tone that joins on arrives after the first one's end was written.
    wave.add(PlacedTone{1000, 960, 1920});
    const auto second = render(wave, 960);
    EXPECT_LT(std::abs(second.front()), host::sound::kAmplitude / 8);
}

TEST(SquareWave, ToneAboveHalfTheSampleRateIsSilent)
{
    SquareWave wave;
    // Half the rate of 48000 is 24000 Hz, which this tone exceeds.
    wave.add(PlacedTone{30000, 0, 480});
    const auto samples = render(wave, 480);
    EXPECT_TRUE(testing_sound::bursts(samples).empty());
}

}  // namespace
