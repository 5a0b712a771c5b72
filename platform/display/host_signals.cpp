#include "platform/display/host_signals.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace pc {

namespace {

// What the handlers may touch: set up before they are installed.
volatile std::sig_atomic_t pendingSignal = 0;
int wakePipe[2] = {-1, -1};
int resetFd = -1;
char resetBytes[512];
std::size_t resetLength = 0;
termios savedModes{};
bool haveSavedModes = false;

constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashes[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction previous[64];

void onEnding(int number)
{
    pendingSignal = number;
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(wakePipe[1], &byte, 1);
}

void onCrash(int number)
{
    if (resetFd >= 0) {
        [[maybe_unused]] auto written = ::write(resetFd, resetBytes, resetLength);
        if (haveSavedModes) ::tcsetattr(resetFd, TCSANOW, &savedModes);
    }
    std::signal(number, SIG_DFL);
    std::raise(number);
}

void install(int number, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, &previous[number]);
}

}  // namespace

SignalGuard::SignalGuard(const std::string& reset, int terminalFd)
{
    pendingSignal = 0;
    if (::pipe2(wakePipe, O_CLOEXEC) == 0) {
        for (int fd : wakePipe) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    resetLength = std::min(reset.size(), sizeof resetBytes);
    std::memcpy(resetBytes, reset.data(), resetLength);
    resetFd = terminalFd;
    haveSavedModes = terminalFd >= 0 && ::tcgetattr(terminalFd, &savedModes) == 0;
    for (int n : kEnding) install(n, onEnding);
    for (int n : kCrashes) install(n, onCrash);
}

SignalGuard::~SignalGuard()
{
    for (int n : kEnding) ::sigaction(n, &previous[n], nullptr);
    for (int n : kCrashes) ::sigaction(n, &previous[n], nullptr);
    resetFd = -1;
    for (int& fd : wakePipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

int SignalGuard::wakeFd() const { return wakePipe[0]; }

void SignalGuard::check() const
{
    if (pendingSignal != 0) throw HostSignal(pendingSignal);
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

}  // namespace pc
