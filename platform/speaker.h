#pragma once
// The PC speaker with the runtime's background queue: tones play one after
// another as the clock runs while the program goes on.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace pc {

struct Tone {
    double frequency = 0;
    double ticks = 0;
    std::int64_t startMicros = 0;
    std::int64_t endMicros = 0;
};

class Speaker {
public:
    static constexpr std::size_t kQueueLength = 32;
    static constexpr double kLowest = 37, kHighest = 32767;
    // The tones kept for displays and tests; older ones are forgotten.
    static constexpr std::size_t kHistory = 65536;

    // What the speaker can play: 37 to 32,767 Hz, for some time.
    static bool playable(double frequency, double ticks)
    {
        return frequency >= kLowest && frequency <= kHighest && ticks > 0;
    }
    // Tones that have not finished playing at `now`.
    std::size_t pending(std::int64_t now) const;
    bool hasRoom(std::int64_t now) const { return pending(now) < kQueueLength; }
    // Queues a tone behind the others. A frequency the speaker cannot play
    // or a duration of no length is skipped; returns whether it was queued.
    bool queue(double frequency, double ticks, std::int64_t now);
    const std::deque<Tone>& tones() const { return tones_; }

private:
    std::deque<Tone> tones_;
    std::int64_t busyUntil_ = 0;
};

}  // namespace pc
