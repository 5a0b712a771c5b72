/*
 * Chooses between SDL's renderer and the window's surface by a chain of tests in which the first
 * match decides. The environment comes before the video driver, and SDL_RENDER_DRIVER wins over
 * LIBGL_ALWAYS_SOFTWARE.
 */
#include "host/window/presentation_path.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "host/window/x_desktop.h"

namespace host::window {

namespace {

bool set(const char* name)
{
    const char* value = std::getenv(name);
    // Empty and "0" count as off; other values, even "false", count as on.
    return value && *value && std::string(value) != "0";
}

bool renderNodeOpens()
{
    // Tries renderD128 to renderD135. Opening a node shows that this process has the rights to it,
    // which its mere presence would not.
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

}  // namespace

PresentationPath choosePath(SDL_Window* window, const std::string& videoDriver)
{
    if (set("SDL_RENDER_DRIVER")) return PresentationPath::Renderer;
    if (set("LIBGL_ALWAYS_SOFTWARE")) return PresentationPath::Surface;
    if (videoDriver == "offscreen" || videoDriver == "dummy") return PresentationPath::Surface;
    if (videoDriver == "x11")
        return xRendersDirectly(window) && renderNodeOpens() ? PresentationPath::Renderer : PresentationPath::Surface;
    if (videoDriver == "wayland") return renderNodeOpens() ? PresentationPath::Renderer : PresentationPath::Surface;
    return PresentationPath::Renderer;
}

}  // namespace host::window
