/*
 * Runs the registered actions once as the program ends, then ends the held process groups. The
 * first hook or held group installs the handlers for exit, quick_exit and terminate; these run the
 * actions under the mutex, send SIGTERM, poll through the grace time and send SIGKILL to what is
 * left. The groups sit in an atomic table apart from that mutex, so a signal handler can call
 * killHeldGroups.
 */
#include "host/posix/exit_hook.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <sys/wait.h>
#include <thread>

namespace host {

namespace {

// A table a signal handler may read: no locks, no allocation.
constexpr int kHeldMost = 64;
// Zero marks a free slot and is skipped before any kill: a target of 0 would signal this program's
// own group.
std::atomic<pid_t> held[kHeldMost];

struct Hooks {
    std::mutex mutex;
    std::map<unsigned long, std::function<void()>> actions;
    unsigned long next = 0;
    bool ran = false;
};

// Never destroyed: exit may run the hooks after other statics are gone.
Hooks& hooks()
{
    static auto* const all = new Hooks;
    return *all;
}

bool groupGone(pid_t leader)
{
    int status = 0;
    // The leader is this program's child: reaped here, or it keeps its group.
    ::waitpid(leader, &status, WNOHANG);
    // Signal 0 only probes: ESRCH means no member is left, while any other error still counts as
    // present.
    return ::kill(-leader, 0) != 0 && errno == ESRCH;
}

void endHeldGroups()
{
    for (auto& slot : held) {
        if (const pid_t leader = slot.load(); leader > 0) ::kill(-leader, SIGTERM);
    }
    // One deadline, 300 ms from here, covers all the groups together, not each in turn.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExitGraceMilliseconds);
    for (;;) {
        bool left = false;
        for (auto& slot : held) {
            pid_t leader = slot.load();
            if (leader <= 0) continue;
            if (groupGone(leader)) {
                slot.compare_exchange_strong(leader, 0);
            } else {
                left = true;
            }
        }
        if (!left || std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    killHeldGroups();
}

void onProgramEnd()
{
    {
        // Held while the actions run, so an action must not create or destroy an ExitHook, which
        // takes this same mutex.
        std::lock_guard lock(hooks().mutex);
        if (!hooks().ran) {
            hooks().ran = true;
            for (auto& [id, action] : hooks().actions) action();
        }
    }
    endHeldGroups();
}

std::terminate_handler previousTerminate = nullptr;

void onTerminate()
{
    onProgramEnd();
    if (previousTerminate) previousTerminate();
    std::abort();
}

void installOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::atexit(onProgramEnd);
        std::at_quick_exit(onProgramEnd);
        previousTerminate = std::set_terminate(onTerminate);
    });
}

}  // namespace

void holdGroupAtExit(pid_t leader)
{
    installOnce();
    for (auto& slot : held) {
        if (slot.load() == leader) return;
    }
    for (auto& slot : held) {
        pid_t free = 0;
        if (slot.compare_exchange_strong(free, leader)) return;
    }
}

void letGoGroupAtExit(pid_t leader)
{
    for (auto& slot : held) {
        pid_t expected = leader;
        slot.compare_exchange_strong(expected, 0);
    }
}

void killHeldGroups() noexcept
{
    for (auto& slot : held) {
        if (const pid_t leader = slot.load(); leader > 0) ::kill(-leader, SIGKILL);
    }
}

ExitHook::ExitHook(std::function<void()> action)
{
    installOnce();
    std::lock_guard lock(hooks().mutex);
    id_ = hooks().next++;
    hooks().actions.emplace(id_, std::move(action));
}

ExitHook::~ExitHook()
{
    // Waits while another thread runs the actions, so a hook is not erased under its own running
    // action.
    std::lock_guard lock(hooks().mutex);
    hooks().actions.erase(id_);
}

}  // namespace host
