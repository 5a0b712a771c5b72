/*
 * Lets a host thread record its own signal mask, then checks that mask and the starting thread's.
 */
#include "host/posix/host_threads.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include "host/posix/host_signals.h"

namespace {

sigset_t currentMask()
{
    // With a null new set, pthread_sigmask changes nothing and only fills in the caller's mask.
    sigset_t mask;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return mask;
}

TEST(HostThreads, StartWithTheHostsSignalsBlockedAndTheCrashesOpen)
{
    sigset_t inThread;
    // The join finishes the write to inThread before it is read.
    host::startHostThread([&inThread] { inThread = currentMask(); }).join();
    for (int n : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGUSR1, SIGALRM, SIGRTMIN, SIGRTMAX})
        EXPECT_TRUE(sigismember(&inThread, n)) << "signal " << n;
    for (int n : host::kCrashSignals) EXPECT_FALSE(sigismember(&inThread, n)) << "signal " << n;
    // The thread that started it has its own signals as before.
    const auto here = currentMask();
    EXPECT_FALSE(sigismember(&here, SIGTERM));
    EXPECT_FALSE(sigismember(&here, SIGWINCH));
}

}  // namespace
