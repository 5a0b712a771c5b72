// The WAV writer when its file refuses bytes: short writes are carried on,
// a write that fails ends the recording with a valid file and says where
// and why.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "host/sound/wav_file.h"

namespace {

using host::sound::WavFile;
using host::sound::WavOutput;
using host::sound::Written;

// Bytes in memory, with a fault: each write takes at most `shortWrites`
// bytes, and the file holds at most `room` bytes before it fails with
// `error`.
struct Faults {
    std::size_t shortWrites = std::numeric_limits<std::size_t>::max();
    std::size_t room = std::numeric_limits<std::size_t>::max();
    int error = ENOSPC;
};

class MemoryOutput : public WavOutput {
public:
    MemoryOutput(std::vector<std::uint8_t>& bytes, Faults faults)
        : bytes_(bytes),
          faults_(faults)
    {
    }
    Written write(const std::uint8_t* bytes, std::size_t size, std::uint64_t at) override
    {
        if (at >= faults_.room) return {0, faults_.error};
        const auto taking = std::min({size, faults_.shortWrites, faults_.room - static_cast<std::size_t>(at)});
        if (bytes_.size() < at + taking) bytes_.resize(at + taking);
        std::memcpy(bytes_.data() + at, bytes, taking);
        return {taking, 0};
    }
    int resize(std::uint64_t size) override
    {
        if (size > faults_.room) return faults_.error;
        bytes_.resize(size);
        return 0;
    }
    int finish() override { return 0; }

private:
    std::vector<std::uint8_t>& bytes_;
    Faults faults_;
};

std::uint32_t field32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// A short recording: a second of silence, three tones, silence to 2 s.
std::vector<std::uint8_t> record(Faults faults, std::optional<std::string>& stopped)
{
    std::vector<std::uint8_t> bytes;
    {
        WavFile wav(std::make_unique<MemoryOutput>(bytes, faults), "speaker.wav");
        wav.play(pc::Tone{440, 1000000, 1200000});
        wav.play(pc::Tone{660, 1200000, 1300000});
        wav.play(pc::Tone{880, 1500000, 1600000});
        wav.end(2000000, pc::RunEnd::Stop);
        stopped = wav.stopped();
    }
    return bytes;
}

struct FaultCase {
    const char* name;
    Faults faults;
    const char* stopped;  // what the writer says, or "" for nothing
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class WavFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(WavFaults, TheFileIsAValidPrefixOfTheWholeRecording)
{
    std::optional<std::string> none;
    const auto whole = record({}, none);
    ASSERT_FALSE(none);
    ASSERT_EQ(whole.size(), 44u + 2 * 96000);

    std::optional<std::string> stopped;
    const auto bytes = record(GetParam().faults, stopped);
    EXPECT_EQ(stopped.value_or(""), GetParam().stopped);
    ASSERT_GE(bytes.size(), 44u);
    // The header counts exactly the whole samples that stand after it.
    EXPECT_EQ(field32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(field32(bytes, 40), bytes.size() - 44);
    EXPECT_EQ(bytes.size() % 2, 0u);
    EXPECT_TRUE(std::equal(bytes.begin() + 44, bytes.end(), whole.begin() + 44));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WavFaults,
    ::testing::Values(FaultCase{"ShortWritesLoseNothing", {.shortWrites = 3}, ""},
                      // The first tone's samples start at byte 44 + 96000.
                      FaultCase{"FullInsideATone",
                                {.room = 44 + 96000 + 1001},
                                "the recording in 'speaker.wav' stopped after 1.010 s: No space left on device"},
                      FaultCase{"FullInsideTheSilence",
                                {.room = 50000},
                                "the recording in 'speaker.wav' stopped after 0.000 s: No space left on device"},
                      FaultCase{"TooLargeForTheSizeLimit",
                                {.shortWrites = 7, .room = 44 + 130001, .error = EFBIG},
                                "the recording in 'speaker.wav' stopped after 1.354 s: File too large"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
