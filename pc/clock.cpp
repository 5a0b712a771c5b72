#include "pc/clock.h"

namespace pc {

namespace {
constexpr __int128 kMicrosPerTickNumerator = static_cast<__int128>(65536) * 1000000;
}

std::int64_t Clock::absoluteTicks(std::int64_t elapsed) const
{
    return static_cast<std::int64_t>(static_cast<__int128>(start_ + elapsed) * kTimerHz / kMicrosPerTickNumerator);
}

std::uint32_t Clock::ticksAt(std::int64_t elapsed) const
{
    return static_cast<std::uint32_t>(absoluteTicks(elapsed) % kTicksPerDay);
}

float Clock::timerAt(std::int64_t elapsed) const
{
    return static_cast<float>(static_cast<double>(ticksAt(elapsed)) * kTickSeconds);
}

std::int64_t Clock::nextTickAfter(std::int64_t elapsed) const
{
    const __int128 next = absoluteTicks(elapsed) + 1;
    const __int128 micros = (next * kMicrosPerTickNumerator + kTimerHz - 1) / kTimerHz;
    return static_cast<std::int64_t>(micros) - start_;
}

}  // namespace pc
