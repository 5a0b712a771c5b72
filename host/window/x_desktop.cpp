#include "host/window/x_desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace host::window {

namespace {

class Xlib {
public:
    explicit Xlib(SDL_Window* window)
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
        library_ = SDL_LoadObject("libX11.so.6");
        if (library_) display_ = info.info.x11.display;
    }
    ~Xlib()
    {
        if (library_) SDL_UnloadObject(library_);
    }
    Xlib(const Xlib&) = delete;
    Xlib& operator=(const Xlib&) = delete;

    Display* display() const { return display_; }
    template <typename Function>
    Function* function(const char* name) const
    {
        return library_ ? reinterpret_cast<Function*>(SDL_LoadFunction(library_, name)) : nullptr;
    }

private:
    void* library_ = nullptr;
    Display* display_ = nullptr;
};

}  // namespace

bool xRendersDirectly(SDL_Window* window)
{
    const Xlib xlib(window);
    const auto query = xlib.function<decltype(XQueryExtension)>("XQueryExtension");
    if (!xlib.display() || !query) return false;
    int opcode = 0, event = 0, error = 0;
    return query(xlib.display(), "DRI3", &opcode, &event, &error) ||
           query(xlib.display(), "DRI2", &opcode, &event, &error);
}

bool xHasWindowManager(SDL_Window* window)
{
    const Xlib xlib(window);
    const auto atom = xlib.function<decltype(XInternAtom)>("XInternAtom");
    const auto property = xlib.function<decltype(XGetWindowProperty)>("XGetWindowProperty");
    const auto release = xlib.function<decltype(XFree)>("XFree");
    if (!xlib.display() || !atom || !property || !release) return false;
    const Atom check = atom(xlib.display(), "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = property(xlib.display(), DefaultRootWindow(xlib.display()), check, 0, 1, False, AnyPropertyType,
                               &type, &format, &items, &after, &data) == Success;
    const bool announced = read && items == 1;
    if (data) release(data);
    return announced;
}

}  // namespace host::window
