#include "host/window/private_xvfb.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_window {

PrivateXvfb::PrivateXvfb(int width, int height)
{
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(ready[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    char c = 0;
    while (::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(ready[0]);
    if (number.empty()) {
        kill();
        return;
    }
    display_ = ":" + number;
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

PrivateXvfb::~PrivateXvfb() { kill(); }

void PrivateXvfb::kill()
{
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

namespace {

// The X server's number for SDL's window, or 0.
unsigned long xWindow(std::uint32_t sdlWindowId)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(SDL_GetWindowFromID(sdlWindowId), &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

}  // namespace

bool resizeFromOutside(std::uint32_t sdlWindowId, int width, int height)
{
    const auto window = xWindow(sdlWindowId);
    if (window == 0) return false;
    const std::string command =
        "xdotool windowsize " + std::to_string(window) + " " + std::to_string(width) + " " + std::to_string(height);
    return std::system(command.c_str()) == 0;
}

std::pair<int, int> xWindowSize(std::uint32_t sdlWindowId)
{
    const auto window = xWindow(sdlWindowId);
    if (window == 0) return {0, 0};
    const std::string command = "xwininfo -id " + std::to_string(window);
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return {0, 0};
    int width = 0, height = 0;
    char line[256];
    while (std::fgets(line, sizeof line, out)) {
        std::sscanf(line, "  Width: %d", &width);
        std::sscanf(line, "  Height: %d", &height);
    }
    ::pclose(out);
    return {width, height};
}

}  // namespace testing_window

// SDL's X11 driver connects to D-Bus (or tries to start a bus) and leaves
// that connection's memory behind at exit: nothing of this program's. Read
// by the leak checker of the sanitized tests.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
