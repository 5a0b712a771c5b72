#pragma once
// Xlib and its shared-memory extension as SDL has loaded them for a window
// on X: the window layer does not link them, and runs on a desktop
// without X all the same.

#include <X11/Xlib.h>

struct SDL_Window;

namespace host::window {

class XLibrary {
public:
    explicit XLibrary(SDL_Window* window);
    ~XLibrary();
    XLibrary(const XLibrary&) = delete;
    XLibrary& operator=(const XLibrary&) = delete;

    // None where the window is not on X.
    Display* display() const { return display_; }
    ::Window window() const { return window_; }
    // A function of libX11 or libXext; none where neither has it.
    template <typename Function>
    Function* function(const char* name) const
    {
        return reinterpret_cast<Function*>(find(name));
    }

private:
    void* find(const char* name) const;

    void* x11_ = nullptr;
    void* xext_ = nullptr;
    Display* display_ = nullptr;
    ::Window window_ = 0;
};

}  // namespace host::window
