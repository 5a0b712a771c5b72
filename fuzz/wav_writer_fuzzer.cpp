// The WAV writer on a file that refuses bytes. The input is a fault plan
// (how many bytes a write takes at most, how large the file may grow, which
// call fails and with what) and tones. Rules: whatever fails, the file is a
// mono 16-bit 48 kHz WAV whose header counts exactly the whole samples after
// it; those samples begin the recording the same tones make on a file that
// refuses nothing; short writes alone lose nothing; the writer says it
// stopped exactly when a write or a resize failed, and where, in the
// samples it kept; the whole recording lasts to the end or the last tone,
// whichever is later, and is silent outside the tones. A file that cannot
// take even the header is not recorded to, and the writer says why.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check.h"
#include "host/sound/square_wave.h"
#include "host/sound/wav_file.h"

namespace {

using host::sound::Written;

struct Plan {
    std::size_t mostPerWrite = std::numeric_limits<std::size_t>::max();
    std::uint64_t room = std::numeric_limits<std::uint64_t>::max();
    // The call (writes and resizes counted together) that fails, or none.
    std::size_t failingCall = std::numeric_limits<std::size_t>::max();
    int error = ENOSPC;
};

class FaultyOutput : public host::sound::WavOutput {
public:
    FaultyOutput(std::vector<std::uint8_t>& bytes, Plan plan, bool& failed)
        : bytes_(bytes),
          plan_(plan),
          failed_(failed)
    {
    }
    Written write(const std::uint8_t* bytes, std::size_t size, std::uint64_t at) override
    {
        if (size == 0) fuzz::fail("a write of nothing");
        if (calls_++ == plan_.failingCall || at >= plan_.room) return refuse();
        const auto taking =
            static_cast<std::size_t>(std::min<std::uint64_t>({size, plan_.mostPerWrite, plan_.room - at}));
        if (bytes_.size() < at + taking) bytes_.resize(at + taking);
        std::memcpy(bytes_.data() + at, bytes, taking);
        return {taking, 0};
    }
    int resize(std::uint64_t size) override
    {
        // Cutting a file short always works: it needs no room.
        if (size > bytes_.size() && (calls_++ == plan_.failingCall || size > plan_.room)) return refuse().error;
        bytes_.resize(size);
        return 0;
    }
    int finish() override { return 0; }

private:
    Written refuse()
    {
        failed_ = true;
        return {0, plan_.error};
    }

    std::vector<std::uint8_t>& bytes_;
    Plan plan_;
    bool& failed_;
    std::size_t calls_ = 0;
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : data_(data),
          size_(size)
    {
    }
    bool empty() const { return at_ >= size_; }
    std::uint32_t take(int bytes)
    {
        std::uint32_t value = 0;
        for (int k = 0; k < bytes; ++k) value = value << 8 | (at_ < size_ ? data_[at_++] : 0);
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct Recording {
    std::vector<std::uint8_t> bytes;
    std::optional<std::string> stopped;
    bool failed = false;
    // Whether a call had failed when stopped() was asked: a writer left
    // without end() finishes in its destructor, unasked.
    bool failedWhenAsked = false;
    std::optional<std::string> refused;
};

Recording record(const std::vector<pc::Tone>& tones, std::int64_t endMicros, bool ended, Plan plan)
{
    Recording r;
    try {
        host::sound::WavFile wav(std::make_unique<FaultyOutput>(r.bytes, plan, r.failed), "x.wav");
        for (const auto& tone : tones) wav.play(tone);
        if (ended) wav.end(endMicros, pc::RunEnd::Stop);
        r.stopped = wav.stopped();
        r.failedWhenAsked = r.failed;
    } catch (const host::sound::WavFileError& e) {
        r.refused = e.what();
    }
    return r;
}

std::uint32_t field32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t field16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

void checkHeader(const std::vector<std::uint8_t>& b)
{
    fuzz::require(b.size() >= 44, "the file holds a whole header");
    fuzz::require(std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(&b[8], "WAVEfmt ", 8) == 0 &&
                      std::memcmp(&b[36], "data", 4) == 0,
                  "the header's names");
    fuzz::require(field32(b, 16) == 16 && field16(b, 20) == 1 && field16(b, 22) == 1 && field32(b, 24) == 48000 &&
                      field32(b, 28) == 96000 && field16(b, 32) == 2 && field16(b, 34) == 16,
                  "mono 16-bit PCM at 48 kHz");
    fuzz::require(field32(b, 4) == b.size() - 8, "the RIFF size is the file less 8 bytes");
    fuzz::require(field32(b, 40) == b.size() - 44, "the data size counts every byte after the header");
    fuzz::require(b.size() % 2 == 0, "whole samples only");
}

std::string moment(std::size_t dataBytes)
{
    const auto millis = dataBytes / 2 * 1000 / 48000;
    const auto fraction = std::to_string(1000 + millis % 1000).substr(1);
    return std::to_string(millis / 1000) + "." + fraction + " s";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    Plan plan;
    if (const auto most = in.take(1); most != 0) plan.mostPerWrite = most;
    if (const auto room = in.take(3); room != 0) plan.room = room;
    if (const auto call = in.take(1); call != 0) plan.failingCall = call - 1;
    const int errors[] = {ENOSPC, EFBIG, EIO, EDQUOT};
    plan.error = errors[in.take(1) % 4];
    const bool ended = in.take(1) % 2 == 0;
    const auto endMicros = static_cast<std::int64_t>(in.take(2)) * 64;

    // Up to 16 tones of up to 0.26 s, in order with pauses of up to 0.26 s:
    // the whole recording stays under 10 s.
    std::vector<pc::Tone> tones;
    std::int64_t at = 0;
    while (!in.empty() && tones.size() < 16) {
        const double frequency = 20 + in.take(2) % 12000;
        at += static_cast<std::int64_t>(in.take(1)) * 1024 - 2048;
        at = std::max<std::int64_t>(at, 0);
        const auto length = static_cast<std::int64_t>(in.take(1)) * 1024;
        tones.push_back(pc::Tone{frequency, at, at + length});
        at += length;
    }

    const auto whole = record(tones, endMicros, ended, {});
    checkHeader(whole.bytes);
    fuzz::require(!whole.stopped, "a file that refuses nothing records to the end");
    std::int64_t lastSample = ended ? host::sound::sampleAt(endMicros) : 0;
    for (const auto& tone : tones) {
        if (host::sound::sampleAt(tone.endMicros) > host::sound::sampleAt(tone.startMicros)) {
            lastSample = std::max(lastSample, host::sound::sampleAt(tone.endMicros));
        }
    }
    fuzz::require(whole.bytes.size() == 44 + 2 * static_cast<std::size_t>(lastSample),
                  "the recording lasts to the end or the last tone");
    // Silent outside the tones (a tone moved behind the one before it
    // still ends where it ended).
    std::vector<bool> sounding(static_cast<std::size_t>(lastSample), false);
    std::int64_t placedEnd = 0;
    for (const auto& tone : tones) {
        const auto start = std::max(host::sound::sampleAt(tone.startMicros), placedEnd);
        const auto end = host::sound::sampleAt(tone.endMicros);
        // A tone left with no samples is dropped.
        if (end <= start) continue;
        for (auto s = start; s < end; ++s) sounding[static_cast<std::size_t>(s)] = true;
        placedEnd = end;
    }
    for (std::size_t s = 0; s < sounding.size(); ++s) {
        if (!sounding[s] && field16(whole.bytes, 44 + 2 * s) != 0)
            fuzz::fail("sound outside the tones", std::to_string(s));
    }

    const auto faulty = record(tones, endMicros, ended, plan);
    if (faulty.refused) {
        fuzz::require(faulty.failed, "refused only when a write failed");
        fuzz::require(*faulty.refused == std::string("cannot create 'x.wav': ") + std::strerror(plan.error),
                      "the refusal says why");
        return 0;
    }
    checkHeader(faulty.bytes);
    fuzz::require(faulty.bytes.size() <= whole.bytes.size() &&
                      std::equal(faulty.bytes.begin() + 44, faulty.bytes.end(), whole.bytes.begin() + 44),
                  "what was kept begins the whole recording");
    fuzz::require(faulty.stopped.has_value() == faulty.failedWhenAsked,
                  "the writer says it stopped when a write failed");
    if (!faulty.failed) {
        fuzz::require(faulty.bytes == whole.bytes, "short writes lose nothing");
    } else if (faulty.stopped) {
        const std::string said = "the recording in 'x.wav' stopped after " + moment(faulty.bytes.size() - 44) + ": " +
                                 std::strerror(plan.error);
        fuzz::require(*faulty.stopped == said, "the line says where and why");
    }
    return 0;
}
