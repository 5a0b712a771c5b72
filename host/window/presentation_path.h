#pragma once
// Which way the picture reaches the window on this machine. SDL's
// accelerated renderer is worth its cost only with a graphics processor
// behind it; on a machine without one its OpenGL rasterises on the
// processor, with a large library and a thread per core, and the window's
// own surface, updated where the picture changed, is faster and smaller.
//
// The renderer is taken when SDL_RENDER_DRIVER names one (the reader's
// choice), on an X server that offers direct rendering (DRI3 or DRI2) with
// a render node this process can open, on Wayland with such a node, and on
// any other video driver SDL has. The surface is taken under SDL's
// offscreen and dummy drivers, with LIBGL_ALWAYS_SOFTWARE, and on X or
// Wayland without those; also wherever the renderer cannot be had.

#include <string>

struct SDL_Window;

namespace host::window {

enum class PresentationPath { Renderer, Surface };

PresentationPath choosePath(SDL_Window* window, const std::string& videoDriver);

}  // namespace host::window
