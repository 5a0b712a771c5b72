#pragma once
// Where the speaker's tones go: every tone the speaker accepts is handed to
// the sink the machine was built with, as it is queued, with its place in
// machine time. A sink plays, writes or records them; the PC keeps none.

#include <cstdint>

namespace pc {

struct Tone {
    double frequency = 0;
    double ticks = 0;
    std::int64_t startMicros = 0;
    std::int64_t endMicros = 0;
};

class ToneSink {
public:
    virtual ~ToneSink() = default;
    virtual void play(const Tone& tone) = 0;
};

}  // namespace pc
