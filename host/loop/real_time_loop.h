#pragma once
// The loop every live display runs: machine time from the host's steady
// clock, the host's signals, input taken at most every 2 ms and frames
// presented at most every 20 ms while the program works, and the program's
// waits. A display derives from it and supplies only what differs: how it
// takes input, presents a frame, has a moment of its own due, and waits.
//
// A wait is a series of passes. One pass (step) never blocks: it serves the
// signals, takes input, presents, and says whether the wait is over or how
// long the caller may sleep before the next pass. idle() sleeps in the
// display between passes; a browser's event loop, where nothing may block,
// can call step() itself.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/posix/host_signals.h"
#include "pc/console.h"

namespace host {

// How long a caller may sleep before the next pass when only input or a
// signal can end the wait.
inline constexpr int kUntilWoken = -1;

struct WaitPass {
    // Input reached the machine, or the wait's deadline has come.
    bool over = false;
    // Otherwise: milliseconds, rounded up, or kUntilWoken.
    int sleepMillis = kUntilWoken;
};

// The host's signals as the display guards them (see SignalGuard).
struct GuardedSignals {
    std::string reset;
    int terminalFd = -1;
    bool terminalEvents = false;
};

class RealTimeLoop : public pc::Console {
public:
    static constexpr std::int64_t kInputMicros = 2000;
    static constexpr std::int64_t kFrameMicros = 20000;

    // The host's steady clock, in microseconds.
    using HostClock = std::function<std::int64_t()>;
    static std::int64_t steadyMicros();

    std::int64_t now() final;
    void poll(pc::Machine& machine) final;
    void idle(pc::Machine& machine, std::int64_t until) final;
    WaitPass step(pc::Machine& machine, std::int64_t until);

protected:
    // Machine time starts now. With `signals` the loop guards the host's
    // signals for as long as it exists: before and after every part of the
    // display that derives from it. Without, they are left as they are.
    explicit RealTimeLoop(std::optional<GuardedSignals> signals, HostClock clock = steadyMicros);

    // Machine time starts again now: for a display that took long to open,
    // before the machine runs, so that the first frame waits for what the
    // program draws as it starts and not for the opening.
    void restartMachineTime();
    // Readable when a signal has come; -1 without a guard.
    int signalWakeFd() const;
    // The display has taken the host's terminal, or given it back.
    void terminalTaken(bool taken);

    // Delivers the input that has arrived; true when any reached the machine.
    virtual bool takeInput(pc::Machine& machine, std::int64_t now) = 0;
    // Shows the screen as the machine holds it.
    virtual void present(pc::Machine& machine, std::int64_t now) = 0;
    // The next moment the display has something of its own to do (a blink
    // turn, a mouse report), or kNoDeadline.
    virtual std::int64_t nextDue(std::int64_t now);
    // Sleeps up to `millis` (kUntilWoken: without limit), or until input or
    // signalWakeFd() wakes it.
    virtual void wait(int millis) = 0;
    // The terminal was resized.
    virtual void resized();
    // The reader stops the process (Ctrl+Z): the display gives the host's
    // screen back before, and takes it again once the process continues.
    virtual void suspend();
    virtual void resume();

private:
    // Throws HostSignal for an ending signal; serves a resize or a stop.
    void serveSignals();
    void presentAt(pc::Machine& machine, std::int64_t now);

    std::optional<SignalGuard> signals_;
    HostClock clock_;
    std::int64_t start_;
    std::int64_t lastInput_ = -kInputMicros;
    // The first frame too waits a frame's time (unless the program waits
    // sooner): it shows what the program drew as it started.
    std::int64_t lastPresent_ = 0;
    // A wait this long, or one without limit, is the program at rest.
    static constexpr int kRestMillis = 250;
    bool rested_ = false;
};

}  // namespace host
