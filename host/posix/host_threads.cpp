/*
 * Blocks the calling thread's signals, apart from the crash signals, while the object lives, then
 * puts back the mask saved before.
 */
#include "host/posix/host_threads.h"

#include <pthread.h>

#include "host/posix/host_signals.h"

namespace host {

BlockedSignals::BlockedSignals()
{
    sigset_t blocked;
    sigfillset(&blocked);
    for (int crash : kCrashSignals) sigdelset(&blocked, crash);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
}

BlockedSignals::~BlockedSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace host
