#include "platform/speaker.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"

namespace pc {

std::size_t Speaker::pending(std::int64_t now) const
{
    std::size_t count = 0;
    for (auto it = tones_.rbegin(); it != tones_.rend() && it->endMicros > now; ++it) ++count;
    return count;
}

bool Speaker::queue(double frequency, double ticks, std::int64_t now)
{
    if (!playable(frequency, ticks)) return false;
    const auto start = std::max(now, busyUntil_);
    const auto end = start + static_cast<std::int64_t>(std::llround(ticks * kTickMicros));
    tones_.push_back(Tone{frequency, ticks, start, end});
    if (tones_.size() > kHistory) tones_.pop_front();
    busyUntil_ = end;
    return true;
}

}  // namespace pc
