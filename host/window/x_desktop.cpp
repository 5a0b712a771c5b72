/*
 * Two yes-or-no questions to the X server, each through Xlib functions looked up for the one call.
 * A missing display or function answers no.
 */
#include "host/window/x_desktop.h"

#include "host/window/x_library.h"

namespace host::window {

bool xRendersDirectly(SDL_Window* window)
{
    const XLibrary xlib(window);
    const auto query = xlib.function<decltype(XQueryExtension)>("XQueryExtension");
    if (!xlib.display() || !query) return false;
    int opcode = 0, event = 0, error = 0;
    return query(xlib.display(), "DRI3", &opcode, &event, &error) ||
           query(xlib.display(), "DRI2", &opcode, &event, &error);
}

bool xHasWindowManager(SDL_Window* window)
{
    const XLibrary xlib(window);
    const auto atom = xlib.function<decltype(XInternAtom)>("XInternAtom");
    const auto property = xlib.function<decltype(XGetWindowProperty)>("XGetWindowProperty");
    const auto release = xlib.function<decltype(XFree)>("XFree");
    if (!xlib.display() || !atom || !property || !release) return false;
    // True asks only for an atom that already exists: if no client has ever named it, the result
    // is 0 and there is nothing to read.
    const Atom check = atom(xlib.display(), "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most one 32-bit item of whatever type. An absent property still counts as Success,
    // with no items, so the count decides.
    const bool read = property(xlib.display(), DefaultRootWindow(xlib.display()), check, 0, 1, False, AnyPropertyType,
                               &type, &format, &items, &after, &data) == Success;
    const bool announced = read && items == 1;
    // Xlib can hand back a buffer even for an empty property, so freeing depends on the pointer
    // and not on the count.
    if (data) release(data);
    return announced;
}

}  // namespace host::window
