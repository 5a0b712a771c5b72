#include "host/sound/wav_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "harness/machine_fixture.h"
#include "host/sound/wav_analysis.h"

namespace {

using host::sound::WavFile;
using testing_sound::readWav;

pc::Tone tone(double frequency, std::int64_t start, std::int64_t end) { return pc::Tone{frequency, start, end}; }

TEST(WavFile, IsCompleteAfterEveryToneAndTimesAreMachineTimes)
{
    testing_pc::TempDir dir;
    const auto path = dir.path() / "speaker.wav";
    WavFile wav(path);
    auto read = readWav(path);
    EXPECT_EQ(read.problem, "");
    EXPECT_TRUE(read.samples.empty());

    wav.play(tone(440, 1000000, 1100000));
    wav.play(tone(880, 2000000, 2050000));
    // Valid while the recording goes on: written up to the second tone.
    read = readWav(path);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.samples.size(), 96000u);

    wav.end(3000000, pc::RunEnd::Stop);
    read = readWav(path);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.samples.size(), 144000u);
    const auto found = testing_sound::bursts(read.samples);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].start, 48000u);
    EXPECT_EQ(found[1].start, 96000u);
    EXPECT_NEAR(static_cast<double>(found[1].end), 96000 + 2400, 2);
    // Tones after the end are not written.
    wav.play(tone(440, 3500000, 3600000));
    EXPECT_EQ(readWav(path).samples.size(), 144000u);
}

// A PC left alone for an hour: the silence costs the file no writing (it
// is a hole), and a tone after it still stands at its moment.
TEST(WavFile, LongSilenceIsAHoleAndTheNextToneStandsAtItsMoment)
{
    testing_pc::TempDir dir;
    const auto path = dir.path() / "speaker.wav";
    constexpr std::int64_t kHour = 3600LL * 1000000;
    {
        WavFile wav(path);
        wav.play(tone(500, 0, 11000));
        wav.play(tone(700, kHour, kHour + 11000));
        wav.end(kHour + 1000000, pc::RunEnd::PlayOut);
    }
    struct stat file {};
    ASSERT_EQ(::stat(path.c_str(), &file), 0);
    const std::int64_t samples = (kHour + 1000000) * 48 / 1000;
    EXPECT_EQ(file.st_size, 44 + 2 * samples);
    EXPECT_LT(file.st_blocks * 512, file.st_size / 100);
    // Silence just before the second tone, sound from its first samples on.
    const std::int64_t toneStart = kHour * 48 / 1000;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::int16_t> around(200);
    in.seekg(44 + 2 * (toneStart - 100));
    in.read(reinterpret_cast<char*>(around.data()), 400);
    ASSERT_TRUE(in);
    EXPECT_TRUE(std::all_of(around.begin(), around.begin() + 100, [](std::int16_t v) { return v == 0; }));
    EXPECT_TRUE(std::any_of(around.begin() + 100, around.end(), [](std::int16_t v) { return v != 0; }));
}

TEST(WavFile, EndsWithTheLastToneWhenNotFinished)
{
    testing_pc::TempDir dir;
    const auto path = dir.path() / "speaker.wav";
    {
        WavFile wav(path);
        wav.play(tone(1000, 480000, 530000));
    }
    const auto read = readWav(path);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.samples.size(), 48u * 530);
}

TEST(WavFile, AFileThatCannotBeCreatedSaysWhy)
{
    testing_pc::TempDir dir;
    try {
        WavFile wav(dir.path() / "missing" / "speaker.wav");
        FAIL() << "created a file in a folder that does not exist";
    } catch (const host::sound::WavFileError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot create '" + (dir.path() / "missing" / "speaker.wav").string() +
                                             "': No such file or directory");
    }
}

}  // namespace
