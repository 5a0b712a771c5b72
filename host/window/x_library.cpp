/*
 * Takes the display and window from SDL and holds the X libraries open for as long as the object
 * lives, so functions found through it must not outlive it.
 */
#include "host/window/x_library.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace host::window {

XLibrary::XLibrary(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL checks this version before it fills in the rest.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    x11_ = SDL_LoadObject("libX11.so.6");
    if (!x11_) return;
    xext_ = SDL_LoadObject("libXext.so.6");
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
}

XLibrary::~XLibrary()
{
    if (xext_) SDL_UnloadObject(xext_);
    if (x11_) SDL_UnloadObject(x11_);
}

void* XLibrary::find(const char* name) const
{
    void* found = x11_ ? SDL_LoadFunction(x11_, name) : nullptr;
    if (!found && xext_) found = SDL_LoadFunction(xext_, name);
    return found;
}

}  // namespace host::window
