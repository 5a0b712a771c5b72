#include "host/host_audio/host_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "harness/eventually.h"
#include "harness/machine_fixture.h"
#include "host/sound/square_wave.h"
#include "host/sound/wav_analysis.h"
#include "pc/clock.h"

namespace {

// An output that opens, plays and rests on a loaded machine may take its
// time; only one that never does fails.
bool soon(const std::function<bool()>& condition)
{
    return testing_pc::eventually(condition, std::chrono::seconds(30));
}

// Waits until the output has written `samples`.
bool playedTo(const host::sound::HostAudio& audio, std::int64_t samples)
{
    return soon([&] { return audio.samplesPlayed() >= samples; });
}

TEST(HostAudio, WithoutASoundOutputTheTonesGoNowhereWithoutAWord)
{
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    {
        host::sound::HostAudio audio;
        EXPECT_FALSE(audio.playing());
        audio.play(pc::Tone{500, 0, 10989});
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

std::size_t threadsOfThisProcess()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// ALSA starts, but finds no card: nothing of SDL's sound may stay behind
// to wake the program while it waits (ALSA's driver looks for new devices
// ten times a second).
TEST(HostAudio, ADriverWithoutADeviceLeavesNoThreadBehind)
{
    testing_pc::TempDir dir;
    const auto noCards = dir.write("asound.conf", "");
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("ALSA_CONFIG_PATH", noCards.c_str(), 1);
    const auto before = threadsOfThisProcess();
    {
        host::sound::HostAudio audio;
        EXPECT_FALSE(audio.playing());
        // A thread SDL has joined leaves the process's list a moment later.
        EXPECT_TRUE(soon([&] { return threadsOfThisProcess() == before; })) << threadsOfThisProcess();
    }
    ::unsetenv("ALSA_CONFIG_PATH");
}

// SDL's disk driver writes what the sound output plays to a file: the
// sweep arrives whole, its tones joined, at the output's pace.
TEST(HostAudio, PlaysASweepWithoutGapsOnTheSoundOutput)
{
    testing_pc::TempDir dir;
    const auto raw = dir.path() / "output.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    {
        host::sound::HostAudio audio;
        ASSERT_TRUE(audio.playing());
        const auto ticks = static_cast<std::int64_t>(0.2 * pc::kTickMicros);
        for (int k = 0; k < 6; ++k) audio.play(pc::Tone{500.0 + 200 * k, k * ticks, (k + 1) * ticks});
        const auto before = audio.samplesPlayed();
        ASSERT_TRUE(playedTo(audio, before + 48000 / 5));
    }
    const auto samples = testing_sound::rawSamples(raw);
    const auto found = testing_sound::bursts(samples);
    ASSERT_EQ(found.size(), 1u);
    const auto tones = testing_sound::tonesIn(samples, found[0]);
    ASSERT_EQ(tones.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(tones[static_cast<std::size_t>(k)].frequency, 500 + 200 * k, (500 + 200 * k) / 100.0);
        EXPECT_NEAR(tones[static_cast<std::size_t>(k)].milliseconds(), 10.99, 0.5);
    }
    EXPECT_LT(testing_sound::longestDip(samples, found[0]), 12u);
}

// An output is opened for a tone about to come: its first buffer waits for
// it, so that the tone is not held back a whole buffer. Where the tone ends
// is counted in the output's own samples: SDL may write silence of its own
// to the file before the first buffer, while the device is still paused.
TEST(HostAudio, AToneHandedOverJustAfterOpeningIsInTheFirstBuffer)
{
    testing_pc::TempDir dir;
    const auto raw = dir.path() / "output.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    const pc::Tone tone{1000, 0, 20000};
    std::chrono::steady_clock::duration late{};
    std::int64_t toneEnd = 0;
    {
        // The device may ask for its first buffer as soon as it is opened,
        // so the tone's lateness is counted from before the opening.
        const auto opening = std::chrono::steady_clock::now();
        host::sound::HostAudio audio;
        ASSERT_TRUE(audio.playing());
        // Late enough that the device has started to ask for its first buffer.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        audio.play(tone);
        // Counted once the tone is handed over: a loaded machine can hold
        // this thread up on its way there.
        late = std::chrono::steady_clock::now() - opening;
        ASSERT_TRUE(playedTo(audio, audio.samplesPlayed() + 48000 / 10));
        // Stopped, the output's count stands still: the silence after the
        // tone (with the buffer it is given to leave the device) gives its end.
        audio.end(0, pc::RunEnd::Stop);
        toneEnd = audio.samplesPlayed() - audio.silence() - 512;
    }
    // A machine so loaded that the first buffer gave up waiting shows nothing.
    if (late > std::chrono::milliseconds(15)) GTEST_SKIP() << "the tone came too late to be waited for";
    EXPECT_EQ(toneEnd, host::sound::sampleAt(tone.endMicros));
    EXPECT_FALSE(testing_sound::bursts(testing_sound::rawSamples(raw)).empty());
}

// Closed at rest, the output lets SDL's audio and its thread go; the next
// tone opens it again and plays, the samples counting on from where they
// stood. The disk driver starts its file anew at each opening.
TEST(HostAudio, AClosedOutputOpensAgainForTheNextTone)
{
    testing_pc::TempDir dir;
    const auto raw = dir.path() / "output.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    const auto before = threadsOfThisProcess();
    host::sound::HostAudio audio;
    ASSERT_TRUE(audio.playing());
    audio.play(pc::Tone{500, 0, 50000});
    ASSERT_TRUE(soon([&] { return audio.silence() >= 0; }));
    audio.close();
    const auto playedBefore = audio.samplesPlayed();
    EXPECT_FALSE(audio.playing());
    EXPECT_TRUE(soon([&] { return threadsOfThisProcess() == before; })) << threadsOfThisProcess();
    EXPECT_EQ(audio.samplesPlayed(), playedBefore);

    audio.play(pc::Tone{900, 1000000, 1050000});
    EXPECT_TRUE(audio.playing());
    ASSERT_TRUE(soon([&] { return audio.silence() >= 0; }));
    EXPECT_GT(audio.samplesPlayed(), playedBefore + 2400);
    audio.end(1050000, pc::RunEnd::Stop);
    audio.close();
    const auto samples = testing_sound::rawSamples(raw);
    const auto found = testing_sound::bursts(samples);
    ASSERT_EQ(found.size(), 1u);
    const auto tones = testing_sound::tonesIn(samples, found[0]);
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_NEAR(tones[0].frequency, 900, 9);
    EXPECT_NEAR(tones[0].milliseconds(), 50, 1);
}

// A program that ends the ordinary way plays out what it handed over: the
// sweep of the last window closing is heard whole, at the output's pace.
TEST(HostAudio, PlaysOutTheTonesHandedOverBeforeItCloses)
{
    testing_pc::TempDir dir;
    const auto raw = dir.path() / "output.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    ::unsetenv("SDL_DISKAUDIODELAY");
    {
        host::sound::HostAudio audio;
        ASSERT_TRUE(audio.playing());
        const auto ticks = static_cast<std::int64_t>(0.2 * pc::kTickMicros);
        for (int k = 0; k < 6; ++k) audio.play(pc::Tone{1500.0 - 200 * k, k * ticks, (k + 1) * ticks});
        audio.end(6 * ticks, pc::RunEnd::PlayOut);
    }
    const auto samples = testing_sound::rawSamples(raw);
    const auto found = testing_sound::bursts(samples);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(testing_sound::tonesIn(samples, found[0]).size(), 6u);
}

// A run cut short falls silent at once: the rest of a long tone is not
// heard, while the output goes on with silence until it is closed.
TEST(HostAudio, StopsTheSoundAtOnceWhenTheRunIsCutShort)
{
    testing_pc::TempDir dir;
    const auto raw = dir.path() / "output.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    ::unsetenv("SDL_DISKAUDIODELAY");
    std::int64_t stoppedAt = 0;
    {
        host::sound::HostAudio audio;
        ASSERT_TRUE(audio.playing());
        audio.play(pc::Tone{800, 0, 10 * 1000000});
        ASSERT_TRUE(playedTo(audio, audio.samplesPlayed() + 48000 / 10));
        audio.end(100000, pc::RunEnd::Stop);
        stoppedAt = audio.samplesPlayed();
        // A fifth of a second more of the output's own silence.
        const auto bytesThen = static_cast<std::uintmax_t>(2 * (stoppedAt + 48000 / 5));
        ASSERT_TRUE(soon([&] { return std::filesystem::file_size(raw) >= bytesThen; }));
        EXPECT_EQ(audio.samplesPlayed(), stoppedAt);
    }
    const auto samples = testing_sound::rawSamples(raw);
    const auto found = testing_sound::bursts(samples);
    ASSERT_EQ(found.size(), 1u);
    // A buffer the device was filling as the run stopped may still hold the
    // tone: at most one of 512 samples.
    EXPECT_LE(found[0].end, static_cast<std::size_t>(stoppedAt) + 512);
}

}  // namespace
