/*
 * Turns tones into a WAV file that grows from front to back. play() hands a tone to wave_ and
 * writes only up to that tone's start, so the newest tone waits until a later play(), end() or the
 * destructor. writeUntil() adds samples or silence after the dataBytes_ already there and then
 * rewrites the header at offset 0. full_ stops further samples while the header can still change;
 * closed_ ends header updates too, and stopped_ keeps the first failure.
 */
#include "host/sound/wav_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace host::sound {

namespace {

// 12 bytes of RIFF and WAVE, 24 of the format chunk and 8 that open the data chunk.
constexpr std::uint32_t kHeaderBytes = 44;
// The RIFF size (the file less 8 bytes) must fit in 32 bits.
constexpr std::uint64_t kMostDataBytes = (0xFFFFFFFFull - (kHeaderBytes - 8)) & ~1ull;
constexpr std::size_t kChunkSamples = 4096;

// Lowest byte first, as WAV wants it, whatever the host's own byte order.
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

std::string moment(std::uint64_t dataBytes)
{
    // Two bytes a sample: 96000 bytes are 48000 samples, 1000 ms, shown as "1.000 s".
    const auto millis = dataBytes / 2 * 1000 / kSampleRate;
    char text[32];
    std::snprintf(text, sizeof text, "%llu.%03llu s", static_cast<unsigned long long>(millis / 1000),
                  static_cast<unsigned long long>(millis % 1000));
    return text;
}

}  // namespace

WavFile::WavFile(const std::filesystem::path& path)
    : WavFile(std::make_unique<RecordingFile>(path), path.string())
{
}

WavFile::WavFile(std::unique_ptr<WavOutput> output, std::string name)
    : output_(std::move(output)),
      name_(std::move(name))
{
    const auto h = header(0);
    std::size_t written = 0;
    // Writing a header for no data at once shows an unusable output before any tone comes.
    if (const int error = writeAll(h.data(), h.size(), 0, written); error != 0) {
        throw WavFileError("cannot create '" + name_ + "': " + std::strerror(error));
    }
}

WavFile::~WavFile()
{
    // After end() both calls return without doing anything, as full_ and closed_ are set.
    writeUntil(wave_.end());
    close();
}

void WavFile::play(const pc::Tone& tone)
{
    if (full_) return;
    // Both ends round on the same scale, so tones that meet in time meet at one sample: 1000 to
    // 1500 microseconds becomes [48, 72).
    const PlacedTone placed{tone.frequency, sampleAt(tone.startMicros), sampleAt(tone.endMicros)};
    // add() may move its own copy later or drop a tone too short to hold a sample. wave_.end() in
    // the limit below then keeps silence from being written ahead for a dropped tone.
    wave_.add(placed);
    // What comes before this tone is settled now: the tone before it knows
    // whether it ramps out.
    writeUntil(std::min(placed.start, wave_.end()));
}

void WavFile::end(std::int64_t micros, pc::RunEnd)
{
    writeUntil(std::max(wave_.end(), sampleAt(micros)));
    full_ = true;
    close();
}

void WavFile::writeUntil(std::int64_t sample)
{
    if (full_ || sample <= wave_.position()) return;
    std::vector<std::int16_t> samples(kChunkSamples);
    std::array<std::uint8_t, kChunkSamples * 2> bytes{};
    while (!full_ && wave_.position() < sample) {
        // In samples. dataBytes_ stays even and within kMostDataBytes, so this neither wraps nor
        // splits a sample.
        const auto room = (kMostDataBytes - dataBytes_) / 2;
        if (const auto quiet = std::min(sample, wave_.nextSound()) - wave_.position(); quiet > 0) {
            // Silence is zeros: the file grows by a hole, however long the
            // PC has been quiet, instead of being written sample by sample.
            const auto count = std::min<std::uint64_t>(static_cast<std::uint64_t>(quiet), room);
            if (count == 0) {
                full_ = true;
                break;
            }
            if (const int error = output_->resize(kHeaderBytes + dataBytes_ + count * 2); error != 0) {
                stop(error);
                break;
            }
            dataBytes_ += count * 2;
            wave_.skipSilence(wave_.position() + static_cast<std::int64_t>(count));
            continue;
        }
        // A chunk may run past a tone's end; render() fills the gap with zeros.
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(sample - wave_.position(), kChunkSamples));
        const auto writing = std::min<std::uint64_t>(count, room);
        wave_.render(samples.data(), count);
        for (std::size_t i = 0; i < writing; ++i) put16(&bytes[2 * i], static_cast<std::uint16_t>(samples[i]));
        std::size_t written = 0;
        const int error = writeAll(bytes.data(), writing * 2, kHeaderBytes + dataBytes_, written);
        // Only whole samples count.
        dataBytes_ += written & ~std::size_t{1};
        if (error != 0) {
            stop(error);
            break;
        }
        // The limit fell inside this chunk: with room for 10 samples of 4096, 10 are written and
        // the recording is full.
        if (writing < count) full_ = true;
    }
    // The header follows the data, so it does not count samples that have not been written.
    updateHeader();
}

int WavFile::writeAll(const std::uint8_t* bytes, std::size_t size, std::uint64_t at, std::size_t& written)
{
    written = 0;
    while (written < size) {
        const auto result = output_->write(bytes + written, size - written, at + written);
        // Bytes taken are counted before the error is looked at, so the caller knows how far a
        // failed write got.
        written += std::min(result.bytes, size - written);
        if (result.error != 0) return result.error;
        // Nothing taken and no reason given: the file can take no more.
        if (result.bytes == 0) return ENOSPC;
    }
    return 0;
}

void WavFile::updateHeader()
{
    if (closed_) return;
    const auto h = header(static_cast<std::uint32_t>(dataBytes_));
    std::size_t written = 0;
    if (const int error = writeAll(h.data(), h.size(), 0, written); error != 0) stop(error);
}

void WavFile::stop(int error)
{
    full_ = true;
    // The first failure is the one reported; a header write that fails after it changes nothing.
    if (stopped_) return;
    stopped_ = "the recording in '" + name_ + "' stopped after " + moment(dataBytes_) + ": " + std::strerror(error);
    // A write cut short may have left part of a sample, or the silence
    // after the data may be longer than the data the header counts.
    output_->resize(kHeaderBytes + dataBytes_);
}

void WavFile::close()
{
    if (closed_) return;
    // This has to come before closed_ is set, or updateHeader() would return without writing.
    updateHeader();
    closed_ = true;
    if (const int error = output_->finish(); error != 0 && !stopped_) {
        stopped_ = "the recording could not be kept as '" + name_ + "': " + std::strerror(error);
    }
}

}  // namespace host::sound
