#pragma once
// What the window display asks the X server itself, through the Xlib that
// SDL has loaded (the window layer does not link it): whether it renders
// directly, and whether a window manager runs. False where the window is
// not on X.

struct SDL_Window;

namespace host::window {

// The server offers DRI3 or DRI2.
bool xRendersDirectly(SDL_Window* window);
// A window manager has announced itself (_NET_SUPPORTING_WM_CHECK): only
// then does a window's full screen state change its size.
bool xHasWindowManager(SDL_Window* window);

}  // namespace host::window
