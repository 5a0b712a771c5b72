#pragma once
// Reading back what a sound output wrote: a WAV file checked field by field,
// the bursts of sound in it, and the tones of a burst measured from the
// waveform's zero crossings.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_sound {

struct Wav {
    // Empty when the file is a complete mono 16-bit 48 kHz WAV file.
    std::string problem;
    std::vector<std::int16_t> samples;
};

Wav readWav(const std::filesystem::path& file);

// What SDL's disk driver wrote: the samples the sound output played.
std::vector<std::int16_t> rawSamples(const std::filesystem::path& raw);

// A stretch of samples [start, end) with sound, between silences of at
// least a millisecond.
struct Burst {
    std::size_t start = 0;
    std::size_t end = 0;
};
std::vector<Burst> bursts(const std::vector<std::int16_t>& samples);

// A tone found in a burst: its frequency from the zero crossings and where
// it starts and ends, in samples (fractions where one tone turns into the
// next).
struct MeasuredTone {
    double frequency = 0;
    double start = 0;
    double end = 0;
    double milliseconds() const { return (end - start) / 48.0; }
};
std::vector<MeasuredTone> tonesIn(const std::vector<std::int16_t>& samples, const Burst& burst);

// The longest run of samples inside the burst quieter than a quarter of
// its loudest.
std::size_t longestDip(const std::vector<std::int16_t>& samples, const Burst& burst);

}  // namespace testing_sound
