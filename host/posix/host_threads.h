#pragma once
// Threads of the host's own (a window's signal watch, a printer's server
// talk, the reaper of print commands) leave the host's signals to the PC's
// thread, which acts on them: they start with those signals blocked. The
// crash signals stay open, so a crash in any thread still gives the
// terminal back.

#include <csignal>
#include <thread>
#include <utility>

namespace host {

// While one exists the calling thread has the host's signals blocked, and
// so has every thread it starts meanwhile, such as the ones a library
// starts while it opens a device.
class BlockedSignals {
public:
    BlockedSignals();
    ~BlockedSignals();
    BlockedSignals(const BlockedSignals&) = delete;
    BlockedSignals& operator=(const BlockedSignals&) = delete;

private:
    sigset_t previous_;
};

template <class Function, class... Arguments>
std::thread startHostThread(Function&& function, Arguments&&... arguments)
{
    const BlockedSignals blocked;
    return std::thread(std::forward<Function>(function), std::forward<Arguments>(arguments)...);
}

}  // namespace host
