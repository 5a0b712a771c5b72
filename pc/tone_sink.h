#pragma once
// Where the speaker's tones go: every tone the speaker accepts is handed to
// the sink the machine was built with, as it is queued, with its place in
// machine time. A sink plays, writes or records them; the PC keeps none.
// The host tells the sink once how the run ended.

#include <cstdint>

namespace pc {

struct Tone {
    double frequency = 0;
    std::int64_t startMicros = 0;
    std::int64_t endMicros = 0;
};

// How a run ends for the speaker: the program ended the ordinary way, and
// what is still queued is heard first; or it was cut short (a signal, the
// window closed), and the sound stops.
enum class RunEnd { PlayOut, Stop };

class ToneSink {
public:
    virtual ~ToneSink() = default;
    virtual void play(const Tone& tone) = 0;
    // The run ends at `micros` of machine time; no tones come after.
    virtual void end(std::int64_t micros, RunEnd how) = 0;
};

}  // namespace pc
