#pragma once
// Ends the process groups of print commands that were given up, without
// making anyone wait: SIGTERM at once, SIGKILL two seconds later to every
// member still there, and the group's leader reaped. The group's input, a
// cut job, stays open until nothing of the group is left, so that no member
// reads its end as the end of a whole job. A thread of its own watches
// them. A reaper that goes gives the groups still there a short parting
// before SIGKILL; the program going by any other way ends them through the
// exit hook.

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
    static constexpr std::chrono::milliseconds kParting{300};

    GroupReaper() = default;
    ~GroupReaper();
    GroupReaper(const GroupReaper&) = delete;
    GroupReaper& operator=(const GroupReaper&) = delete;

    // `leader` is an unreaped child of this process that leads its group;
    // `input` the writing end of the group's input, closed here once the
    // group is gone (-1: none left).
    void end(pid_t leader, int input);

private:
    struct Dying {
        pid_t leader = -1;
        int input = -1;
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
