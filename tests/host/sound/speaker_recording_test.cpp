// The WAV file of a scripted session: a help window opening and closing, a
// search with sound on, then the sound switched off and windows opening and
// closing in silence. The sweeps are measured from the waveform.

#include <gtest/gtest.h>

#include "harness/viewer_session.h"
#include "host/sound/square_wave.h"
#include "host/sound/wav_analysis.h"
#include "host/sound/wav_file.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::ViewerSession;
namespace keys = pc::keys;

void expectSweep(const std::vector<std::int16_t>& samples, const testing_sound::Burst& burst, bool rising)
{
    const auto tones = testing_sound::tonesIn(samples, burst);
    ASSERT_EQ(tones.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const double frequency = rising ? 500 + 200 * k : 1500 - 200 * k;
        EXPECT_NEAR(tones[static_cast<std::size_t>(k)].frequency, frequency, frequency / 100);
        // 0.2 clock ticks.
        EXPECT_NEAR(tones[static_cast<std::size_t>(k)].milliseconds(), 10.99, 0.5);
    }
    EXPECT_LT(testing_sound::longestDip(samples, burst), 12u) << "a gap in the sweep";
}

TEST(SpeakerRecording, SweepsAndSearchTonesAsThePcPlayedThemAndSilenceWithSoundOff)
{
    testing_pc::TempDir dir;
    const auto path = dir.path() / "session.wav";
    ViewerSession v({.files = {{"TAVO.DOC", testing_pc::lines(40) + "gevonden\r\n" + testing_pc::lines(40)}}});
    v.start();
    v.press(keys::F1);
    v.press(keys::Esc);
    v.press(keys::character('z'));
    v.type("gevonden");
    v.press(keys::Enter);
    const auto soundOff = v.screen().display.now();
    v.press(keys::character('g'));
    v.press(keys::Space);
    v.press(keys::F1);
    v.press(keys::Esc);
    const auto end = v.screen().display.now();
    {
        // The tones as the speaker handed them over, into the file.
        host::sound::WavFile wav(path);
        for (const auto& tone : v.takeTones()) wav.play(tone);
        wav.end(end, pc::RunEnd::PlayOut);
    }

    const auto wav = testing_sound::readWav(path);
    ASSERT_EQ(wav.problem, "");
    EXPECT_EQ(static_cast<std::int64_t>(wav.samples.size()), host::sound::sampleAt(end));
    const auto found = testing_sound::bursts(wav.samples);
    ASSERT_EQ(found.size(), 3u);
    expectSweep(wav.samples, found[0], true);
    expectSweep(wav.samples, found[1], false);
    // The search: a tone of 0.1 tick for each line it passed, 39 of them,
    // one after another.
    EXPECT_NEAR(static_cast<double>(found[2].end - found[2].start) / 48, 39 * 0.1 * pc::kTickMicros / 1000, 1);
    EXPECT_LT(testing_sound::longestDip(wav.samples, found[2]), 12u);
    // From G on, nothing sounds.
    EXPECT_LT(static_cast<std::int64_t>(found[2].end), host::sound::sampleAt(soundOff));
}

}  // namespace
