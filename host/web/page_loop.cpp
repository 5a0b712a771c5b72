/*
 * Turns the host clock into machine time from zero and paces input and frames by it. A working
 * program is served by poll under both limits; idle repeats step, which takes input and presents
 * on every pass, and calls wait between passes until one is over.
 */
#include "host/web/page_loop.h"

#include <algorithm>

namespace host::web {

PageLoop::PageLoop(HostClock clock)
    : clock_(std::move(clock)),
      start_(clock_())
{
}

std::int64_t PageLoop::nextDue(std::int64_t) { return pc::kNoDeadline; }

std::int64_t PageLoop::now() { return clock_() - start_; }

void PageLoop::presentAt(pc::Machine& machine, std::int64_t now)
{
    lastPresent_ = now;
    present(machine, now);
}

void PageLoop::poll(pc::Machine& machine)
{
    const auto t = now();
    if (t - lastInput_ >= kInputMicros) {
        lastInput_ = t;
        takeInput(machine, t);
    }
    if (t - lastPresent_ >= kFrameMicros) presentAt(machine, t);
}

WaitPass PageLoop::step(pc::Machine& machine, std::int64_t until)
{
    auto t = now();
    lastInput_ = t;
    const bool delivered = takeInput(machine, t);
    presentAt(machine, t);
    t = now();
    if (delivered || t >= until) return WaitPass{true, 0};
    const auto due = std::min(until, nextDue(t));
    if (due == pc::kNoDeadline) return WaitPass{false, kUntilWoken};
    // Rounds up so that a sleep is not asked to end before its moment: 1500 microseconds give 2
    // ms, and a moment already past gives 0.
    const auto millis = std::clamp<std::int64_t>((due - t + 999) / 1000, 0, 1 << 30);
    return WaitPass{false, static_cast<int>(millis)};
}

void PageLoop::idle(pc::Machine& machine, std::int64_t until)
{
    for (auto pass = step(machine, until); !pass.over; pass = step(machine, until)) wait(pass.sleepMillis);
}

}  // namespace host::web
