#pragma once
// Ends the process groups of print commands that were given up, without
// making anyone wait: SIGTERM at once, SIGKILL two seconds later to every
// member still there, and the group's leader reaped. A thread of its own
// watches them; it stops with the reaper, leaving a group that is still
// going on its way out with the SIGTERM it was sent.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace host {

class GroupReaper {
public:
    static constexpr std::chrono::seconds kGrace{2};

    GroupReaper() = default;
    ~GroupReaper();
    GroupReaper(const GroupReaper&) = delete;
    GroupReaper& operator=(const GroupReaper&) = delete;

    // `leader` is an unreaped child of this process that leads its group.
    void end(pid_t leader);

private:
    struct Dying {
        pid_t leader = -1;
        std::chrono::steady_clock::time_point killAt;
        bool reaped = false;
        bool killed = false;
    };
    void watch();
    // True once nothing of the group is left to wait for.
    static bool gone(Dying& group);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Dying> dying_;
    bool stopping_ = false;
    std::thread watcher_;
};

}  // namespace host
