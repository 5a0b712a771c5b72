#include "host/posix/host_signals.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "host/posix/exit_hook.h"

namespace host {

namespace {

// What the handlers may touch: set up before they are installed.
volatile std::sig_atomic_t pendingSignal = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stopAsked = 0;
int wakePipe[2] = {-1, -1};
int resetFd = -1;
// The reset text is written only while the display has the terminal: before
// and after, a crash leaves it as it is.
volatile std::sig_atomic_t terminalIsTaken = 0;
char resetBytes[512];
std::size_t resetLength = 0;
termios savedModes{};
bool haveSavedModes = false;

constexpr int kTerminalEvents[] = {SIGWINCH, SIGTSTP};
struct sigaction previous[NSIG];
bool catchingTerminalEvents = false;
bool guardInPlace = false;

// Every signal whose default action ends the process, other than the
// crashes and the two that stay ignored: a print command that goes away
// (SIGPIPE) and a file past its size limit (SIGXFSZ) show as failed writes.
std::vector<int> endingSignals()
{
    std::vector<int> signals{SIGHUP, SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,  SIGTRAP,
                             SIGSYS, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
    for (int n = SIGRTMIN; n <= SIGRTMAX; ++n) signals.push_back(n);
    return signals;
}

const std::vector<int>& ending()
{
    static const std::vector<int> signals = endingSignals();
    return signals;
}

void wake()
{
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(wakePipe[1], &byte, 1);
}

void onEnding(int number)
{
    pendingSignal = number;
    wake();
}

void onTerminalEvent(int number)
{
    if (number == SIGWINCH) resized = 1;
    if (number == SIGTSTP) stopAsked = 1;
    wake();
}

void onCrash(int number)
{
    killHeldGroups();
    if (resetFd >= 0 && terminalIsTaken) {
        [[maybe_unused]] auto written = ::write(resetFd, resetBytes, resetLength);
        if (haveSavedModes) ::tcsetattr(resetFd, TCSANOW, &savedModes);
    }
    std::signal(number, SIG_DFL);
    std::raise(number);
}

void handle(int number, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(number, &action, nullptr);
}

// A signal the program was started with ignored (nohup) stays ignored.
// Ending signals interrupt a blocking call, so that it gives way to them;
// terminal events let it go on.
void install(int number, void (*handler)(int), int flags = 0)
{
    ::sigaction(number, nullptr, &previous[number]);
    if (previous[number].sa_handler != SIG_IGN) handle(number, handler, flags);
}

void restore(int number) { ::sigaction(number, &previous[number], nullptr); }

}  // namespace

SignalGuard::SignalGuard(const std::string& reset, int terminalFd, bool terminalEvents)
{
    if (guardInPlace) throw std::logic_error("the host's signals are guarded already");
    guardInPlace = true;
    pendingSignal = 0;
    resized = 0;
    stopAsked = 0;
    if (::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
    resetLength = std::min(reset.size(), sizeof resetBytes);
    std::memcpy(resetBytes, reset.data(), resetLength);
    resetFd = terminalFd;
    terminalIsTaken = 0;
    haveSavedModes = terminalFd >= 0 && ::tcgetattr(terminalFd, &savedModes) == 0;
    for (int n : ending()) install(n, onEnding);
    for (int n : kCrashSignals) install(n, onCrash);
    catchingTerminalEvents = terminalEvents;
    if (terminalEvents) {
        for (int n : kTerminalEvents) install(n, onTerminalEvent, SA_RESTART);
    }
}

SignalGuard::~SignalGuard()
{
    for (int n : ending()) restore(n);
    for (int n : kCrashSignals) restore(n);
    if (catchingTerminalEvents) {
        for (int n : kTerminalEvents) restore(n);
    }
    catchingTerminalEvents = false;
    resetFd = -1;
    for (int& fd : wakePipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    guardInPlace = false;
}

int SignalGuard::wakeFd() const { return wakePipe[0]; }

void SignalGuard::terminalTaken(bool taken) { terminalIsTaken = taken ? 1 : 0; }

void SignalGuard::check() const
{
    if (pendingSignal != 0) throw HostSignal(pendingSignal);
}

void SignalGuard::clearWake()
{
    char bytes[64];
    while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {}
}

bool SignalGuard::takeResize()
{
    if (!resized) return false;
    resized = 0;
    return true;
}

bool SignalGuard::takeStop()
{
    if (!stopAsked) return false;
    stopAsked = 0;
    return true;
}

void SignalGuard::stop()
{
    std::signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(SIGTSTP);
    handle(SIGTSTP, onTerminalEvent, SA_RESTART);
}

void dieBy(int number)
{
    std::signal(number, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, number);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(number);
    ::_exit(128 + number);
}

}  // namespace host
