#include "host/loop/real_time_loop.h"

#include <algorithm>
#include <chrono>

#include "host/loop/start_memory.h"

namespace host {

namespace {

// Rounded up: a wait that wakes a little early would only wake again.
int millisUntil(std::int64_t due, std::int64_t now)
{
    if (due == pc::kNoDeadline) return kUntilWoken;
    const auto micros = std::max<std::int64_t>(due - now, 0);
    return static_cast<int>(std::min<std::int64_t>((micros + 999) / 1000, 1 << 30));
}

}  // namespace

std::int64_t RealTimeLoop::steadyMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

RealTimeLoop::RealTimeLoop(std::optional<GuardedSignals> signals, HostClock clock)
    : clock_(std::move(clock)),
      start_(clock_())
{
    if (signals) signals_.emplace(signals->reset, signals->terminalFd, signals->terminalEvents);
}

void RealTimeLoop::restartMachineTime() { start_ = clock_(); }

int RealTimeLoop::signalWakeFd() const { return signals_ ? signals_->wakeFd() : -1; }

void RealTimeLoop::terminalTaken(bool taken)
{
    if (signals_) signals_->terminalTaken(taken);
}

std::int64_t RealTimeLoop::now() { return clock_() - start_; }

std::int64_t RealTimeLoop::nextDue(std::int64_t) { return pc::kNoDeadline; }

void RealTimeLoop::resized() {}

void RealTimeLoop::suspend() {}

void RealTimeLoop::resume() {}

void RealTimeLoop::serveSignals()
{
    if (!signals_) return;
    signals_->check();
    if (signals_->takeResize()) resized();
    if (signals_->takeStop()) {
        suspend();
        signals_->stop();
        resume();
    }
}

void RealTimeLoop::presentAt(pc::Machine& machine, std::int64_t now)
{
    lastPresent_ = now;
    present(machine, now);
}

void RealTimeLoop::poll(pc::Machine& machine)
{
    serveSignals();
    const auto t = now();
    if (t - lastInput_ >= kInputMicros) {
        lastInput_ = t;
        takeInput(machine, t);
    }
    if (t - lastPresent_ >= kFrameMicros) presentAt(machine, t);
}

WaitPass RealTimeLoop::step(pc::Machine& machine, std::int64_t until)
{
    if (signals_) signals_->clearWake();
    const auto t = now();
    lastInput_ = t;
    // Input first: what it changes on the host's side, such as a window's
    // size, shows in the same pass. The signals after it: a display whose
    // own queue carries the wake has taken it by now, and would not wake
    // for it again.
    const bool delivered = takeInput(machine, t);
    serveSignals();
    presentAt(machine, t);
    const auto after = now();
    if (delivered || after >= until) return {true, 0};
    return {false, millisUntil(std::min(until, nextDue(after)), after)};
}

void RealTimeLoop::idle(pc::Machine& machine, std::int64_t until)
{
    for (auto pass = step(machine, until); !pass.over; pass = step(machine, until)) {
        // At its first rest the program has shown its first screen; the
        // short waits before (a tone's length) are still part of it.
        if (!rested_ && (pass.sleepMillis == kUntilWoken || pass.sleepMillis >= kRestMillis)) {
            rested_ = true;
            returnStartMemory();
        }
        wait(pass.sleepMillis);
    }
}

}  // namespace host
