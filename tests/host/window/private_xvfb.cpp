#include "host/window/private_xvfb.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_window {

PrivateXvfb::PrivateXvfb(int width, int height, const std::vector<std::string>& options,
                         const std::vector<std::string>& launcher)
{
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        // Ends with a test that dies, as of an X error, rather than holding
        // its output open.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::vector<const char*> arguments;
        for (const auto& word : launcher) arguments.push_back(word.c_str());
        for (const char* word : {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp"})
            arguments.push_back(word);
        for (const auto& option : options) arguments.push_back(option.c_str());
        arguments.push_back(nullptr);
        ::execvp(arguments[0], const_cast<char* const*>(arguments.data()));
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

// What SDL knows of its window on X; nothing where it is not on X.
SDL_SysWMinfo xInfo(std::uint32_t sdlWindowId)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(SDL_GetWindowFromID(sdlWindowId), &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return info;
}

// The X server's number for SDL's window, or 0.
unsigned long xWindow(std::uint32_t sdlWindowId) { return xInfo(sdlWindowId).info.x11.window; }

}  // namespace

host::window::Pixels xWindowPixels(std::uint32_t sdlWindowId)
{
    host::window::Pixels pixels;
    const auto [width, height] = xWindowSize(sdlWindowId);
    if (width == 0 || height == 0) return pixels;
    const auto info = xInfo(sdlWindowId);
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return pixels;
    pixels.width = width;
    pixels.height = height;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x)
            pixels.argb.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) | 0xFF000000);
    }
    XDestroyImage(image);
    return pixels;
}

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
    const auto info = xInfo(sdlWindowId);
    XWindowAttributes attributes{};
    if (info.subsystem != SDL_SYSWM_X11 ||
        !XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return {0, 0};
    return {attributes.width, attributes.height};
}

}  // namespace testing_window

// SDL's X11 driver connects to D-Bus (or tries to start a bus) and leaves
// that connection's memory behind at exit: nothing of this program's. Read
// by the leak checker of the sanitized tests.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
