#pragma once
// An event trap as a compiled BASIC program has them: off, on or stopped,
// with a handler that check points call when the trap is on and an event
// of it is waiting.

#include <functional>

namespace pc {

enum class TrapState { Off, On, Stopped };

class EventTrap {
public:
    using Handler = std::function<void()>;

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Switching a trap off drops an event that is still waiting.
    void set(TrapState state);
    TrapState state() const { return state_; }
    bool pending() const { return pending_; }
    // An event of the trap: noted while on or stopped, dropped while off.
    void note();
    // The check point's part: calls the handler when the trap is on and an
    // event waits, stopping the trap meanwhile. A handler that is running is
    // never entered again, even if it switched its own trap on.
    void service();

private:
    Handler handler_;
    TrapState state_ = TrapState::Off;
    bool pending_ = false;
    bool running_ = false;
};

}  // namespace pc
