#pragma once
// A tone sink that keeps every tone it is given, for tests and headless runs.

#include <cstdint>
#include <vector>

#include "pc/tone_sink.h"

namespace doubles {

class ToneRecord : public pc::ToneSink {
public:
    void play(const pc::Tone& tone) override { tones_.push_back(tone); }
    // The record keeps what was queued, however the run ended.
    void end(std::int64_t, pc::RunEnd) override {}
    const std::vector<pc::Tone>& tones() const { return tones_; }

private:
    std::vector<pc::Tone> tones_;
};

}  // namespace doubles
