#pragma once
// The BIOS time of day: a tick count since midnight that steps 18.2 times a
// second and starts again at 0 after 1,573,040 ticks. Machine time is the
// microseconds since the machine was switched on; the clock maps it to ticks.

#include <cstdint>

namespace pc {

inline constexpr std::int64_t kTimerHz = 1193182;  // the PIT input clock
inline constexpr std::int64_t kTicksPerDay = 0x1800B0;
inline constexpr double kTickSeconds = 65536.0 / static_cast<double>(kTimerHz);
inline constexpr double kTickMicros = kTickSeconds * 1e6;
// The length of the BIOS day in seconds, just short of 86,400.
inline constexpr double kSecondsPerDay = static_cast<double>(kTicksPerDay) * kTickSeconds;

class Clock {
public:
    explicit Clock(std::int64_t startMicrosOfDay)
        : start_(startMicrosOfDay)
    {
    }

    std::uint32_t ticksAt(std::int64_t elapsedMicros) const;
    // Seconds since midnight, as the TIMER function gives them.
    float timerAt(std::int64_t elapsedMicros) const;
    // The machine time at which the tick count next steps.
    std::int64_t nextTickAfter(std::int64_t elapsedMicros) const;

private:
    std::int64_t absoluteTicks(std::int64_t elapsedMicros) const;
    std::int64_t start_;
};

}  // namespace pc
