#pragma once
// The display's loop on the page, as every live display runs it: machine
// time from the page's clock, input taken at most every 2 ms and frames
// presented at most every 20 ms while the program works, and the program's
// waits as a series of passes that never block. The page's display derives
// from it and supplies how it takes input, presents a frame, has a moment
// of its own due, and waits.

#include <cstdint>
#include <functional>

#include "pc/console.h"

namespace host::web {

// How long a caller may sleep before the next pass when only input can end
// the wait.
inline constexpr int kUntilWoken = -1;

struct WaitPass {
    // Input reached the machine, or the wait's deadline has come.
    bool over = false;
    // Otherwise: milliseconds, rounded up, or kUntilWoken.
    int sleepMillis = kUntilWoken;
};

class PageLoop : public pc::Console {
public:
    static constexpr std::int64_t kInputMicros = 2000;
    static constexpr std::int64_t kFrameMicros = 20000;

    // The host's clock, in microseconds.
    using HostClock = std::function<std::int64_t()>;

    std::int64_t now() final;
    void poll(pc::Machine& machine) final;
    void idle(pc::Machine& machine, std::int64_t until) final;
    WaitPass step(pc::Machine& machine, std::int64_t until);

protected:
    // Machine time starts now.
    explicit PageLoop(HostClock clock);

    // Delivers the input that has arrived; true when any reached the machine.
    virtual bool takeInput(pc::Machine& machine, std::int64_t now) = 0;
    // Shows the screen as the machine holds it.
    virtual void present(pc::Machine& machine, std::int64_t now) = 0;
    // The next moment the display has something of its own to do (a blink
    // turn, a mouse report), or kNoDeadline.
    virtual std::int64_t nextDue(std::int64_t now);
    // Sleeps up to `millis` (kUntilWoken: without limit), or until input
    // wakes it.
    virtual void wait(int millis) = 0;

private:
    void presentAt(pc::Machine& machine, std::int64_t now);

    HostClock clock_;
    std::int64_t start_;
    std::int64_t lastInput_ = -kInputMicros;
    std::int64_t lastPresent_ = 0;
};

}  // namespace host::web
