#include "host/sound/square_wave.h"

#include <algorithm>
#include <limits>

#include "pc/rounding.h"

namespace host::sound {

namespace {

// The correction that takes the step out of a square wave's edge where it
// falls between samples (a polynomial band-limited step): without it, high
// tones would alias into notes the speaker never played.
double edgeCorrection(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Where the wave's other edge is, half a turn on from the phase (0 to 1).
double halfTurnOn(double phase)
{
    const double turned = phase + 0.5;
    return turned < 1 ? turned : turned - 1;
}

}  // namespace

std::int64_t sampleAt(std::int64_t micros)
{
    // 48 samples a millisecond: micros * 6 / 125, rounded.
    return (micros * 6 + 62) / 125;
}

void SquareWave::add(PlacedTone tone)
{
    tone.start = std::max({tone.start, lastEnd_, position_});
    if (tone.end <= tone.start) return;
    lastEnd_ = tone.end;
    tones_.push_back(Playing{tone});
}

std::int64_t SquareWave::end() const { return tones_.empty() ? position_ : tones_.back().tone.end; }

double SquareWave::sample(Playing& playing, std::int64_t at)
{
    const auto& tone = playing.tone;
    if (at == tone.start) {
        playing.rampsIn = !(endedSounding_ && lastEndRendered_ == tone.start);
        // From silence the wave starts inside its high half, not on an edge.
        if (playing.rampsIn) phase_ = 0.25;
    }
    // The ramp out starts where the tone has no follower yet, and stays.
    const auto left = tone.end - at;
    if (left <= kRampSamples && !playing.rampsOut) {
        const bool followed = tones_.size() > 1 && tones_[1].tone.start == tone.end;
        playing.rampsOut = !followed;
    }
    double envelope = 1;
    if (playing.rampsIn) envelope = std::min(envelope, static_cast<double>(at - tone.start + 1) / kRampSamples);
    if (playing.rampsOut) envelope = std::min(envelope, static_cast<double>(left - 1) / kRampSamples);

    const double dt = tone.frequency / kSampleRate;
    double value = 0;
    // Above half the sample rate a tone cannot be written down; it is
    // beyond hearing anyway.
    if (dt < 0.5) {
        value = phase_ < 0.5 ? 1 : -1;
        value += edgeCorrection(phase_, dt);
        value -= edgeCorrection(halfTurnOn(phase_), dt);
    }
    // The phase only grows, so its whole turns are its integer part (and the
    // maths library stays unloaded for it).
    phase_ += dt;
    phase_ -= static_cast<double>(static_cast<std::int64_t>(phase_));
    return value * envelope;
}

std::int64_t SquareWave::nextSound() const
{
    if (tones_.empty()) return std::numeric_limits<std::int64_t>::max();
    return std::max(position_, tones_.front().tone.start);
}

void SquareWave::skipSilence(std::int64_t sample) { position_ = std::max(position_, std::min(sample, nextSound())); }

void SquareWave::render(std::int16_t* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, ++position_) {
        while (!tones_.empty() && tones_.front().tone.end <= position_) {
            endedSounding_ = !tones_.front().rampsOut;
            lastEndRendered_ = tones_.front().tone.end;
            tones_.pop_front();
        }
        if (tones_.empty() || tones_.front().tone.start > position_) {
            out[i] = 0;
            continue;
        }
        out[i] = static_cast<std::int16_t>(pc::roundToWhole(sample(tones_.front(), position_) * kAmplitude));
    }
}

}  // namespace host::sound
