#pragma once
// The window's own surface as SDL keeps it, under any of its video
// drivers.

#include <memory>

#include "host/window/canvas.h"

struct SDL_Window;

namespace host::window {

class SdlSurfaceCanvas : public Canvas {
public:
    // None where the window has no surface of 32-bit pixels.
    static std::unique_ptr<SdlSurfaceCanvas> open(SDL_Window* window);

    CanvasPixels pixels() override;
    void show(const std::vector<Box>& drawn) override;
    void showAll() override;
    // SDL makes the surface anew for a new size itself.
    void forget() override {}

private:
    explicit SdlSurfaceCanvas(SDL_Window* window)
        : window_(window)
    {
    }

    SDL_Window* window_;
};

}  // namespace host::window
