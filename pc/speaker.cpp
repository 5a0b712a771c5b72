/*
 * Lays tones end to end in machine time and hands each to the sink with its start and end.
 */
#include "pc/speaker.h"

#include <algorithm>

#include "pc/clock.h"
#include "pc/rounding.h"

namespace pc {

std::size_t Speaker::pending(std::int64_t now) const
{
    // Ends only grow, so the tones still playing are the last ones.
    const auto firstPending = std::upper_bound(ends_.begin(), ends_.end(), now);
    return static_cast<std::size_t>(ends_.end() - firstPending);
}

std::int64_t Speaker::lengthOf(double ticks) { return roundToWhole(ticks * kTickMicros); }

bool Speaker::queue(double frequency, double ticks, std::int64_t now)
{
    if (!playable(frequency, ticks)) return false;
    while (!ends_.empty() && ends_.front() <= now) ends_.pop_front();
    // If the last tone ends at 900 and now is 500, the new one starts at 900; with none left it
    // starts at 500.
    const auto start = ends_.empty() ? now : std::max(now, ends_.back());
    const auto end = start + lengthOf(ticks);
    ends_.push_back(end);
    sink_.play(Tone{frequency, start, end});
    return true;
}

}  // namespace pc
