#pragma once
// A tone sink that keeps every tone it is given, for tests and headless runs.

#include <vector>

#include "pc/tone_sink.h"

namespace doubles {

class ToneRecord : public pc::ToneSink {
public:
    void play(const pc::Tone& tone) override { tones_.push_back(tone); }
    const std::vector<pc::Tone>& tones() const { return tones_; }

private:
    std::vector<pc::Tone> tones_;
};

}  // namespace doubles
