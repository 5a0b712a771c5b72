#pragma once
// The speaker's sound as samples: each tone a square wave of its frequency,
// ramped in from silence and out into it so it does not click, and changing
// frequency with its phase kept where one tone follows another without a
// gap. Silence between tones. Pure code, shared by every sound output.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace host::sound {

inline constexpr int kSampleRate = 48000;
// The longest ramp into and out of silence: half a millisecond.
inline constexpr int kRampSamples = kSampleRate / 2000;
// A moderate volume: a fifth of full scale.
inline constexpr int kAmplitude = 6500;

// The sample at which a moment of machine time (in microseconds) falls.
std::int64_t sampleAt(std::int64_t micros);

// A tone placed in samples: [start, end).
struct PlacedTone {
    double frequency = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
};

class SquareWave {
public:
    // Tones come in order: one that starts before the end of the tone
    // before it is moved to that end. A tone of no samples is dropped.
    void add(PlacedTone tone);
    // The next sample render() writes.
    std::int64_t position() const { return position_; }
    // Where the last tone added ends, or position() once all have sounded.
    std::int64_t end() const;
    bool silent() const { return tones_.empty(); }
    // The first sample from position() on that may not be silence.
    std::int64_t nextSound() const;
    // Moves on towards `sample` as far as the silence before nextSound()
    // goes, as render() would with zeros.
    void skipSilence(std::int64_t sample);
    // Writes the next `count` samples and moves past them. A tone's ramp
    // out is decided when its last samples are written: a tone added later
    // that starts where it ended then begins from silence.
    void render(std::int16_t* out, std::size_t count);

private:
    struct Playing {
        PlacedTone tone;
        bool rampsIn = true;
        bool rampsOut = false;
    };
    double sample(Playing& playing, std::int64_t at);

    std::deque<Playing> tones_;
    std::int64_t position_ = 0;
    // Where the last tone added ends, for placing the next one.
    std::int64_t lastEnd_ = 0;
    // Where the last tone written ended, and whether it kept full volume
    // to its end: a tone that starts there carries on from it.
    std::int64_t lastEndRendered_ = -1;
    bool endedSounding_ = false;
    double phase_ = 0;
};

}  // namespace host::sound
