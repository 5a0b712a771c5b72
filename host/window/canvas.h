#pragma once
// Where the surface presenter draws: 32-bit pixels (0xXXRRGGBB) as large
// as the window, and the way what was drawn reaches the desktop.

#include <cstdint>
#include <vector>

#include "host/window/window_geometry.h"

namespace host::window {

struct CanvasPixels {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    // Pixels from one row to the next.
    int pitch = 0;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    // The pixels for the window's present size, made anew when that
    // changed; none where the window has none.
    virtual CanvasPixels pixels() = 0;
    // Sends the desktop the boxes drawn, or all of the pixels.
    virtual void show(const std::vector<Box>& drawn) = 0;
    virtual void showAll() = 0;
    // Lets go of what the window's old size held.
    virtual void forget() = 0;
};

}  // namespace host::window
