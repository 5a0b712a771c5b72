/*
 * Gives direct access to the pixels of an SDL window's surface, which pixels() asks SDL for anew
 * each time, since a resize makes an earlier pointer stale.
 */
#include "host/window/sdl_surface_canvas.h"

#include <SDL.h>

namespace host::window {

namespace {

bool thirtyTwoBits(const SDL_Surface* surface)
{
    // Both formats hold red, green and blue in the low 24 bits of a native word, so 0xRRGGBB
    // values go in without conversion.
    const auto format = surface->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

std::unique_ptr<SdlSurfaceCanvas> SdlSurfaceCanvas::open(SDL_Window* window)
{
    // Or SDL would put the surface in a texture of its accelerated renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || !thirtyTwoBits(surface)) return nullptr;
    return std::unique_ptr<SdlSurfaceCanvas>(new SdlSurfaceCanvas(window));
}

CanvasPixels SdlSurfaceCanvas::pixels()
{
    // A window's surface never needs locking.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // An empty result makes SurfacePresenter::present() skip the frame.
    if (!surface || !thirtyTwoBits(surface)) return {};
    // SDL's pitch is in bytes, the canvas's in pixels: 2560 becomes 640.
    return {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
}

void SdlSurfaceCanvas::show(const std::vector<Box>& drawn)
{
    std::vector<SDL_Rect> rects;
    rects.reserve(drawn.size());
    for (const auto& box : drawn) rects.push_back(SDL_Rect{box.x, box.y, box.width, box.height});
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void SdlSurfaceCanvas::showAll() { SDL_UpdateWindowSurface(window_); }

}  // namespace host::window
