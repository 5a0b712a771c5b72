#pragma once
// The PC speaker with the runtime's background queue: tones play one after
// another as the clock runs while the program goes on. The speaker keeps
// only the ends of the tones still to play, to pace its queue.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "pc/tone_sink.h"

namespace pc {

class Speaker {
public:
    static constexpr std::size_t kQueueLength = 32;
    static constexpr double kLowest = 37, kHighest = 32767;

    explicit Speaker(ToneSink& sink)
        : sink_(sink)
    {
    }

    // What the speaker can play: 37 to 32,767 Hz, for some time.
    static bool playable(double frequency, double ticks)
    {
        return frequency >= kLowest && frequency <= kHighest && ticks > 0;
    }
    // How long a tone of `ticks` clock ticks sounds, in microseconds.
    static std::int64_t lengthOf(double ticks);
    // Tones that have not finished playing at `now`.
    std::size_t pending(std::int64_t now) const;
    bool hasRoom(std::int64_t now) const { return pending(now) < kQueueLength; }
    // Queues a tone behind the others and hands it to the sink. A frequency
    // the speaker cannot play or a duration of no length is skipped; returns
    // whether it was queued.
    bool queue(double frequency, double ticks, std::int64_t now);

private:
    ToneSink& sink_;
    // Ends of the queued tones, oldest first; those past are dropped.
    std::deque<std::int64_t> ends_;
};

}  // namespace pc
