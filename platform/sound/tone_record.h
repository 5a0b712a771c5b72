#pragma once
// A tone sink that keeps every tone it is given, for tests and headless runs.

#include <vector>

#include "platform/tone_sink.h"

namespace pc {

class ToneRecord : public ToneSink {
public:
    void play(const Tone& tone) override { tones_.push_back(tone); }
    const std::vector<Tone>& tones() const { return tones_; }

private:
    std::vector<Tone> tones_;
};

}  // namespace pc
