#pragma once
// The host's sound output, opened from its module at the speaker's first
// tone: a run whose PC never sounds does not load SDL's audio at all. Where
// the module cannot be opened then, the tones go nowhere, as they do on a
// host without a sound output.

#include <memory>

#include "pc/tone_sink.h"

namespace app {

class HostSound : public pc::ToneSink {
public:
    HostSound() = default;
    ~HostSound() override;
    HostSound(const HostSound&) = delete;
    HostSound& operator=(const HostSound&) = delete;

    void play(const pc::Tone& tone) override;
    // Waits, for at most a second, until the tones so far have been played.
    void playOut();

private:
    bool tried_ = false;
    pc::ToneSink* output_ = nullptr;
    void (*playOut_)(pc::ToneSink*) = nullptr;
};

}  // namespace app
