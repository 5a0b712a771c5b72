#pragma once
// The host's sound output, opened from its module at the speaker's first
// tone: a run whose PC never sounds does not load SDL's audio at all. The
// module is opened on a thread of its own, so the screen never waits for
// it; the tones that come meanwhile are handed over, in order, once it is
// open. Where the module cannot be opened the tones go nowhere, as they do
// on a host without a sound output.

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "pc/tone_sink.h"

namespace app {

class HostSound : public pc::ToneSink {
public:
    HostSound() = default;
    ~HostSound() override;
    HostSound(const HostSound&) = delete;
    HostSound& operator=(const HostSound&) = delete;

    void play(const pc::Tone& tone) override;
    // Waits until the output is open, and hands it the run's end: played
    // out, for at most a second, or stopped.
    void end(std::int64_t micros, pc::RunEnd how) override;

private:
    void open();

    std::mutex lock_;
    std::thread opening_;
    bool ready_ = false;
    std::vector<pc::Tone> waiting_;
    pc::ToneSink* output_ = nullptr;
};

}  // namespace app
