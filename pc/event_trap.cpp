#include "pc/event_trap.h"

namespace pc {

void EventTrap::set(TrapState state)
{
    state_ = state;
    if (state == TrapState::Off) pending_ = false;
}

void EventTrap::note()
{
    if (state_ != TrapState::Off) pending_ = true;
}

void EventTrap::service()
{
    if (state_ != TrapState::On || !pending_ || running_ || !handler_) return;
    pending_ = false;
    state_ = TrapState::Stopped;
    struct Running {
        bool& flag;
        explicit Running(bool& f)
            : flag(f)
        {
            flag = true;
        }
        ~Running() { flag = false; }
    } running(running_);
    handler_();
    if (state_ == TrapState::Stopped) state_ = TrapState::On;
}

}  // namespace pc
