#pragma once
// What must happen however the program goes: returning from main, exit()
// or std::exit called from anywhere (Xlib's handler of a lost X server is
// one), quick_exit, an exception nobody catches, or a crash signal while a
// SignalGuard is in place.
//
// A process group whose input is a cut print job is ended before the
// program goes, while its input is still open, so that no member ever reads
// the end of a cut job as the end of a whole one: SIGTERM, a short grace,
// then SIGKILL to whatever is left (a crash gives no grace). Only a SIGKILL
// of this program itself goes unseen.

#include <functional>
#include <sys/types.h>

namespace host {

// How long the members of a group held at exit have to go after SIGTERM.
inline constexpr int kExitGraceMilliseconds = 300;

// `leader` leads a group reading a job that is not whole yet; held until
// let go. Holding a leader twice holds it once.
void holdGroupAtExit(pid_t leader);
void letGoGroupAtExit(pid_t leader);
// SIGKILL to every group held; safe in a signal handler.
void killHeldGroups() noexcept;

// Runs `action` once if the program goes while the hook exists, before the
// held groups are ended. The action may not end the program itself.
class ExitHook {
public:
    explicit ExitHook(std::function<void()> action);
    ~ExitHook();
    ExitHook(const ExitHook&) = delete;
    ExitHook& operator=(const ExitHook&) = delete;

private:
    unsigned long id_;
};

}  // namespace host
