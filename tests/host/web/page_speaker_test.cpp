// The page's speaker writes the same square wave as every sound output, in
// pieces placed on the output's clock: a sweep of joined tones comes out as
// one wave, and the last samples wait for a follower until their moment.

#include <gtest/gtest.h>

#include <numeric>

#include "fake_page.h"
#include "host/sound/square_wave.h"
#include "host/web/page_speaker.h"
#include "pc/console.h"

namespace {

using host::web::PageSpeaker;
using testing_web::FakePage;

// The window's sweep: 500 to 1,500 Hz, 30 ms a tone, joined.
std::vector<pc::Tone> sweep(std::int64_t start)
{
    std::vector<pc::Tone> tones;
    for (int k = 0; k < 6; ++k) tones.push_back(pc::Tone{500.0 + 200 * k, start + k * 30000, start + (k + 1) * 30000});
    return tones;
}

// The pieces one after another, each starting where the one before ended.
std::vector<std::int16_t> joined(const FakePage& page, std::int64_t& start)
{
    std::vector<std::int16_t> all;
    start = page.played.empty() ? 0 : page.played.front().at;
    for (const auto& piece : page.played) {
        EXPECT_EQ(piece.at, start + static_cast<std::int64_t>(all.size())) << "a gap or an overlap";
        all.insert(all.end(), piece.samples.begin(), piece.samples.end());
    }
    return all;
}

TEST(PageSpeaker, ASweepIsOneWaveWithItsPhaseKept)
{
    FakePage page;
    page.sample = 96000;
    PageSpeaker speaker(page, [] { return 1000000; });
    const auto tones = sweep(1000000);
    for (const auto& tone : tones) speaker.play(tone);
    // The last tone's ramp out waits for a follower, until its moment.
    EXPECT_EQ(speaker.nextDue(), tones.back().endMicros - 1000);
    speaker.catchUp(tones.back().endMicros - 2000);
    const auto before = page.played.size();
    speaker.catchUp(speaker.nextDue());
    EXPECT_EQ(page.played.size(), before + 1);
    EXPECT_EQ(speaker.nextDue(), pc::kNoDeadline);

    std::int64_t start = 0;
    const auto samples = joined(page, start);
    EXPECT_EQ(start, page.sample + PageSpeaker::kLeadSamples);
    // What the WAV file and the host's output write for the same tones.
    host::sound::SquareWave wave;
    for (const auto& tone : tones) {
        wave.add({tone.frequency, host::sound::sampleAt(tone.startMicros) - host::sound::sampleAt(1000000),
                  host::sound::sampleAt(tone.endMicros) - host::sound::sampleAt(1000000)});
    }
    std::vector<std::int16_t> expected(static_cast<std::size_t>(wave.end()));
    wave.render(expected.data(), expected.size());
    EXPECT_EQ(samples, expected);
}

TEST(PageSpeaker, ATonePlacedAfterAPauseKeepsItAndNeverStartsBeforeTheOutput)
{
    FakePage page;
    std::int64_t now = 0;
    PageSpeaker speaker(page, [&now] { return now; });
    speaker.play(pc::Tone{880, 0, 10000});
    speaker.play(pc::Tone{440, 15000, 25000});
    // The first tone is written out in full, its ramp out too, before the
    // second begins after its pause.
    ASSERT_EQ(page.played.size(), 3u);
    const auto firstEnd = page.sample + PageSpeaker::kLeadSamples + 480;
    EXPECT_EQ(page.played[1].at + static_cast<std::int64_t>(page.played[1].samples.size()), firstEnd);
    EXPECT_EQ(page.played[1].samples.back(), 0);
    EXPECT_EQ(page.played[2].at, firstEnd + 240);

    // Long after, the output has moved on: the next tone starts ahead of it.
    page.sample = 48000 * 60;
    now = 60000000;
    speaker.play(pc::Tone{440, 60000000, 60010000});
    EXPECT_EQ(page.played.back().at, page.sample + PageSpeaker::kLeadSamples);
}

// A page the machine starved gives the next tone late, by machine time far
// past the pause the output would keep, while the output has not moved on:
// the tone still starts where the one before ends, not inside it.
TEST(PageSpeaker, ALateToneNeverStartsInsideTheOneBefore)
{
    FakePage page;
    std::int64_t now = 0;
    PageSpeaker speaker(page, [&now] { return now; });
    speaker.play(pc::Tone{880, 0, 30000});
    now = 200000;
    speaker.play(pc::Tone{440, 200000, 230000});
    speaker.end(230000, pc::RunEnd::PlayOut);
    ASSERT_GE(page.played.size(), 2u);
    for (std::size_t k = 1; k < page.played.size(); ++k) {
        const auto& before = page.played[k - 1];
        EXPECT_GE(page.played[k].at, before.at + static_cast<std::int64_t>(before.samples.size())) << k;
    }
}

TEST(PageSpeaker, WithTheSoundOffNothingIsWritten)
{
    FakePage page;
    page.sound = false;
    PageSpeaker speaker(page, [] { return 0; });
    for (const auto& tone : sweep(0)) speaker.play(tone);
    speaker.catchUp(1000000);
    EXPECT_TRUE(page.played.empty());
    EXPECT_EQ(speaker.nextDue(), pc::kNoDeadline);
}

}  // namespace
