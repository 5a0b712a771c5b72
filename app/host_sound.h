#pragma once
// The host's sound output, there only while the speaker sounds: its module
// is loaded and the output opened at a tone, and both are let go of after a
// second of silence, so that a viewer at rest has no sound thread waking it
// and gives the memory of SDL back. A run whose PC never sounds does not
// load SDL's audio at all.
//
// One thread of the output's own loads, opens, closes and unloads; the PC's
// thread only hands tones over and never waits for it. A tone asked for
// while the output is not open plays once it is, unless it would have ended
// by then. Where the module or a sound output cannot be opened the tones go
// nowhere, as they do on a host without a sound output.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "pc/tone_sink.h"

namespace app {

class HostSound : public pc::ToneSink {
public:
    HostSound();
    ~HostSound() override;
    HostSound(const HostSound&) = delete;
    HostSound& operator=(const HostSound&) = delete;

    void play(const pc::Tone& tone) override;
    // Played out, waits for at most a second, until the tones handed over
    // have left the output (opening it for them if they still wait for it);
    // stopped, falls silent at once.
    void end(std::int64_t micros, pc::RunEnd how) override;
    // The samples the output has written, over all the times it was open.
    std::int64_t samplesPlayed() const;

private:
    using Clock = std::chrono::steady_clock;
    class Loaded;
    enum class State { Closed, Opening, Open, Closing, Missing };
    struct Waiting {
        pc::Tone tone;
        Clock::time_point ends;
    };

    void run();
    void handOverWaiting();
    Clock::duration untilRest() const;

    mutable std::mutex lock_;
    // Woken: the worker, for tones to open for and for the end.
    std::condition_variable wake_;
    // Woken: the end of a run, when the output has opened or cannot.
    std::condition_variable changed_;
    State state_ = State::Closed;
    bool ended_ = false;
    bool stopping_ = false;
    std::unique_ptr<Loaded> loaded_;
    std::int64_t playedBefore_ = 0;
    std::vector<Waiting> waiting_;
    // Where the first waiting tone started: machine time then was the
    // host's time of asking.
    Clock::time_point askedAt_;
    std::int64_t askedMicros_ = 0;
    std::thread worker_;
};

}  // namespace app
