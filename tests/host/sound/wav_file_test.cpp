/*
 * Records tones to real files in a temporary folder and reads them back, checking both the samples
 * and what the file system shows. Tones are played in order of machine time, and end fixes the
 * length of the recording. The later tests turn to the name itself: an existing file has to
 * survive until the recording is finished, and a name that is not a plain file is refused with a
 * message saying what it is.
 */
#include "host/sound/wav_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "harness/machine_fixture.h"
#include "host/sound/wav_analysis.h"

namespace {

using host::sound::WavFile;
using testing_sound::readWav;

// Times are microseconds of machine time, so 1000000 falls on sample 48000.
pc::Tone tone(double frequency, std::int64_t start, std::int64_t end) { return pc::Tone{frequency, start, end}; }

TEST(WavFile, IsCompleteAfterEveryToneAndTimesAreMachineTimes)
{
    testing_pc::TempDir dir;
    const auto path = dir.path() / "speaker.wav";
    WavFile wav(path);
    // The header is already valid before the first tone, with a data size of zero.
    auto read = readWav(path);
    EXPECT_EQ(read.problem, "");
    EXPECT_TRUE(read.samples.empty());

    wav.play(tone(440, 1000000, 1100000));
    wav.play(tone(880, 2000000, 2050000));
    // Valid while the recording goes on: written up to the second tone.
    read = readWav(path);
    EXPECT_EQ(read.problem, "");
    // Two seconds of samples: the silence before the second tone is in the file, the 2400 samples
    // of the tone itself are not yet.
    EXPECT_EQ(read.samples.size(), 96000u);

    wav.end(3000000, pc::RunEnd::Stop);
    read = readWav(path);
    EXPECT_EQ(read.problem, "");
    // The end at 3 s, not the last tone's end at 2.05 s, sets the length, so the silence after the
    // tone is written too.
    EXPECT_EQ(read.samples.size(), 144000u);
    const auto found = testing_sound::bursts(read.samples);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].start, 48000u);
    EXPECT_EQ(found[1].start, 96000u);
    // 50 ms are 2400 samples. The fade may leave the last ones at zero, hence the tolerance.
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
    // The writer is gone by now, so the size and blocks are those of the finished file.
    struct stat file {};
    ASSERT_EQ(::stat(path.c_str(), &file), 0);
    // Multiplying before dividing keeps the integers exact: 3601 s give 172848000 samples, a file
    // of 345696044 bytes.
    const std::int64_t samples = (kHour + 1000000) * 48 / 1000;
    EXPECT_EQ(file.st_size, 44 + 2 * samples);
    // st_blocks counts the 512-byte units really allocated, which leaves out holes. Silence
    // written as zeros would take up the full length and fail here.
    EXPECT_LT(file.st_blocks * 512, file.st_size / 100);
    // Silence just before the second tone, sound from its first samples on.
    const std::int64_t toneStart = kHour * 48 / 1000;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::int16_t> around(200);
    // Reads 200 samples with the tone's start in the middle, which spares loading the whole file.
    in.seekg(44 + 2 * (toneStart - 100));
    in.read(reinterpret_cast<char*>(around.data()), 400);
    ASSERT_TRUE(in);
    EXPECT_TRUE(std::all_of(around.begin(), around.begin() + 100, [](std::int16_t v) { return v == 0; }));
    // One nonzero sample is enough, since the fade in and the zero crossings may give zeros within
    // the tone.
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
    // Without a call to end, the destructor still writes the last tone. The length is 530 ms at 48
    // samples each, of which the first 480 ms are silence.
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

std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An existing file stays as it was while the recording goes on beside it,
// and is replaced by it whole at the end; nothing is left beside it.
TEST(WavFile, AnExistingFileIsReplacedOnlyByTheFinishedRecording)
{
    testing_pc::TempDir dir;
    const auto path = dir.write("keep.wav", "the reader's own file");
    {
        WavFile wav(path);
        wav.play(tone(440, 100000, 200000));
        wav.play(tone(880, 300000, 400000));
        EXPECT_EQ(contents(path), "the reader's own file");
        wav.end(500000, pc::RunEnd::Stop);
        // Read while the writer still exists: end itself puts the recording in place, without
        // waiting for the destructor. Half a second is 24000 samples.
        const auto read = readWav(path);
        EXPECT_EQ(read.problem, "");
        EXPECT_EQ(read.samples.size(), 24000u);
    }
    // A working file left beside the recording would make this two.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1u);
}

struct RefusedName {
    const char* name;
    // Puts the thing to be refused at the first path. The second is an existing plain file, which
    // the links use and the other cases ignore.
    std::function<void(const std::filesystem::path& at, const std::filesystem::path& target)> make;
    const char* kind;
};

void PrintTo(const RefusedName& c, std::ostream* os) { *os << c.name; }

class RefusedRecordingName : public ::testing::TestWithParam<RefusedName> {};

// Refused before anything is opened: a FIFO without a reader does not hang
// the start, and a link's target is not touched.
TEST_P(RefusedRecordingName, SaysWhatTheNameIsAndTouchesNothing)
{
    testing_pc::TempDir dir;
    const auto target = dir.write("keep.wav", "the reader's own file");
    const auto name = dir.path() / "speaker.wav";
    GetParam().make(name, target);
    // One text for both ways in, the separate check and the constructor.
    const std::string expected =
        "cannot record to '" + name.string() + "': it is " + GetParam().kind + "; give a plain file";
    try {
        host::sound::checkRecordingName(name);
        FAIL() << "accepted";
    } catch (const host::sound::WavFileError& e) {
        EXPECT_EQ(std::string(e.what()), expected);
    }
    try {
        // The constructor refuses the name by itself, so a caller that skips checkRecordingName
        // gets the same answer.
        WavFile wav(name);
        FAIL() << "recorded";
    } catch (const host::sound::WavFileError& e) {
        EXPECT_EQ(std::string(e.what()), expected);
    }
    EXPECT_EQ(contents(target), "the reader's own file");
}

// The dangling link shows that the link itself is examined: following it would find nothing there
// and the name would look free. The FIFO case can use ASSERT_EQ inside its lambda because the
// lambda returns void.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedRecordingName,
    ::testing::Values(
        RefusedName{"Symlink", [](const auto& at, const auto& target) { std::filesystem::create_symlink(target, at); },
                    "a symbolic link"},
        RefusedName{
            "DanglingSymlink",
            [](const auto& at, const auto& target) { std::filesystem::create_symlink(target.string() + ".new", at); },
            "a symbolic link"},
        RefusedName{"Fifo", [](const auto& at, const auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "a FIFO"},
        RefusedName{"Folder", [](const auto& at, const auto&) { std::filesystem::create_directory(at); }, "a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavFile, ADeviceNamedDirectlyIsRefused)
{
    try {
        // On Linux this device can be opened and fails on writing for lack of space. The message
        // expected here is about the name, so the refusal comes before any write.
        WavFile wav("/dev/full");
        FAIL() << "recorded";
    } catch (const host::sound::WavFileError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot record to '/dev/full': it is a device; give a plain file");
    }
}

}  // namespace
