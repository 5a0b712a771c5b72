#include "host/sound/wav_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace host::sound {

namespace {

constexpr std::uint32_t kHeaderBytes = 44;
// The RIFF size (the file less 8 bytes) must fit in 32 bits.
constexpr std::uint64_t kMostDataBytes = (0xFFFFFFFFull - (kHeaderBytes - 8)) & ~1ull;
constexpr std::size_t kChunkSamples = 4096;

void put16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value)
{
    put16(at, static_cast<std::uint16_t>(value));
    put16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::array<std::uint8_t, kHeaderBytes> header(std::uint32_t dataBytes)
{
    std::array<std::uint8_t, kHeaderBytes> h{};
    std::memcpy(h.data(), "RIFF", 4);
    put32(&h[4], dataBytes + kHeaderBytes - 8);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    put32(&h[16], 16);
    put16(&h[20], 1);  // PCM
    put16(&h[22], 1);  // mono
    put32(&h[24], kSampleRate);
    put32(&h[28], kSampleRate * 2);
    put16(&h[32], 2);
    put16(&h[34], 16);
    std::memcpy(&h[36], "data", 4);
    put32(&h[40], dataBytes);
    return h;
}

bool writeAll(int fd, const void* data, std::size_t size, off_t at)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const auto written = ::pwrite(fd, bytes, size, at);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
        at += written;
    }
    return true;
}

}  // namespace

WavFile::WavFile(const std::filesystem::path& path)
{
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw WavFileError("cannot create '" + path.string() + "': " + std::strerror(errno));
    updateHeader();
}

WavFile::~WavFile()
{
    if (fd_ < 0) return;
    writeUntil(wave_.end());
    ::close(fd_);
}

void WavFile::play(const pc::Tone& tone)
{
    if (full_) return;
    const PlacedTone placed{tone.frequency, sampleAt(tone.startMicros), sampleAt(tone.endMicros)};
    wave_.add(placed);
    // What comes before this tone is settled now: the tone before it knows
    // whether it ramps out.
    writeUntil(std::min(placed.start, wave_.end()));
}

void WavFile::end(std::int64_t micros, pc::RunEnd)
{
    writeUntil(std::max(wave_.end(), sampleAt(micros)));
    full_ = true;
}

void WavFile::writeUntil(std::int64_t sample)
{
    if (full_ || sample <= wave_.position()) return;
    std::vector<std::int16_t> samples(kChunkSamples);
    std::array<std::uint8_t, kChunkSamples * 2> bytes{};
    while (wave_.position() < sample) {
        const auto room = (kMostDataBytes - dataBytes_) / 2;
        if (const auto quiet = std::min(sample, wave_.nextSound()) - wave_.position(); quiet > 0) {
            // Silence is zeros: the file grows by a hole, however long the
            // PC has been quiet, instead of being written sample by sample.
            const auto count = std::min<std::uint64_t>(static_cast<std::uint64_t>(quiet), room);
            if (count == 0 || ::ftruncate(fd_, static_cast<off_t>(kHeaderBytes + dataBytes_ + count * 2)) != 0) {
                full_ = true;
                break;
            }
            dataBytes_ += count * 2;
            wave_.skipSilence(wave_.position() + static_cast<std::int64_t>(count));
            continue;
        }
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(sample - wave_.position(), kChunkSamples));
        const auto writing = std::min<std::uint64_t>(count, room);
        wave_.render(samples.data(), count);
        for (std::size_t i = 0; i < writing; ++i) put16(&bytes[2 * i], static_cast<std::uint16_t>(samples[i]));
        if (!writeAll(fd_, bytes.data(), writing * 2, static_cast<off_t>(kHeaderBytes + dataBytes_))) {
            full_ = true;
            break;
        }
        dataBytes_ += writing * 2;
        if (writing < count) {
            full_ = true;
            break;
        }
    }
    updateHeader();
}

void WavFile::updateHeader()
{
    const auto h = header(static_cast<std::uint32_t>(dataBytes_));
    writeAll(fd_, h.data(), h.size(), 0);
}

}  // namespace host::sound
