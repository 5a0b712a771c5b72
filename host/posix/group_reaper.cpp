#include "host/posix/group_reaper.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "host/posix/exit_hook.h"
#include "host/posix/host_threads.h"

namespace host {

namespace {
constexpr std::chrono::milliseconds kLookAgain{20};
// Members that outlive a SIGKILL are zombies nobody reaps: not waited for.
constexpr std::chrono::seconds kGiveUpAfterKill{1};
}  // namespace

GroupReaper::~GroupReaper()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        const auto parting = std::chrono::steady_clock::now() + kParting;
        for (auto& group : dying_) group.killAt = std::min(group.killAt, parting);
    }
    wake_.notify_all();
    if (watcher_.joinable()) watcher_.join();
}

void GroupReaper::end(pid_t leader, int input)
{
    holdGroupAtExit(leader);
    ::kill(-leader, SIGTERM);
    std::lock_guard lock(mutex_);
    dying_.push_back({leader, input, std::chrono::steady_clock::now() + kGrace});
    if (!watcher_.joinable()) watcher_ = startHostThread([this] { watch(); });
    wake_.notify_all();
}

bool GroupReaper::gone(Dying& group)
{
    if (!group.reaped) {
        int status = 0;
        const auto ended = ::waitpid(group.leader, &status, WNOHANG);
        group.reaped = ended == group.leader || (ended < 0 && errno == ECHILD);
    }
    // While a member is left, the group's number cannot be taken by another.
    const bool empty = group.reaped && ::kill(-group.leader, 0) != 0 && errno == ESRCH;
    const auto now = std::chrono::steady_clock::now();
    if (!empty && !group.killed && now >= group.killAt) {
        ::kill(-group.leader, SIGKILL);
        group.killed = true;
    }
    // Once killed, no member reads its input again.
    if (empty || group.killed) {
        letGoGroupAtExit(group.leader);
        if (group.input >= 0) ::close(group.input);
        group.input = -1;
    }
    return empty || (group.killed && group.reaped && now >= group.killAt + kGiveUpAfterKill);
}

void GroupReaper::watch()
{
    std::unique_lock lock(mutex_);
    while (!stopping_ || !dying_.empty()) {
        std::erase_if(dying_, gone);
        // A reaper on its way out does not wait for zombies nobody reaps.
        if (stopping_) std::erase_if(dying_, [](const Dying& group) { return group.killed && group.reaped; });
        if (dying_.empty() && !stopping_) {
            wake_.wait(lock);
        } else if (!dying_.empty()) {
            wake_.wait_for(lock, kLookAgain);
        }
    }
}

}  // namespace host
