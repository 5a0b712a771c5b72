#include "host/window/presentation_path.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace host::window {

namespace {

bool set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value && std::string(value) != "0";
}

bool renderNodeOpens()
{
    for (int minor = 128; minor < 136; ++minor) {
        const std::string node = "/dev/dri/renderD" + std::to_string(minor);
        const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

// Through the Xlib SDL has already loaded: the window layer does not link
// it itself.
bool xServerRendersDirectly(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return false;
    using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
    const auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
    bool direct = false;
    int opcode = 0, event = 0, error = 0;
    if (query) {
        void* display = info.info.x11.display;
        direct = query(display, "DRI3", &opcode, &event, &error) || query(display, "DRI2", &opcode, &event, &error);
    }
    SDL_UnloadObject(xlib);
    return direct;
}

}  // namespace

PresentationPath choosePath(SDL_Window* window, const std::string& videoDriver)
{
    if (set("SDL_RENDER_DRIVER")) return PresentationPath::Renderer;
    if (set("LIBGL_ALWAYS_SOFTWARE")) return PresentationPath::Surface;
    if (videoDriver == "offscreen" || videoDriver == "dummy") return PresentationPath::Surface;
    if (videoDriver == "x11")
        return xServerRendersDirectly(window) && renderNodeOpens() ? PresentationPath::Renderer
                                                                   : PresentationPath::Surface;
    if (videoDriver == "wayland") return renderNodeOpens() ? PresentationPath::Renderer : PresentationPath::Surface;
    return PresentationPath::Renderer;
}

}  // namespace host::window
