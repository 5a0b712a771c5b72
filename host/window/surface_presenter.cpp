#include "host/window/surface_presenter.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace host::window {

namespace {

bool thirtyTwoBits(const SDL_Surface* surface)
{
    const auto format = surface->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// Around the box only: the picture covers the rest, and a window's first
// frame need not write its pixels twice.
void fillBorder(SDL_Surface* surface, const Box& box, std::uint32_t border)
{
    const Uint32 colour = SDL_MapRGB(surface->format, border >> 16 & 0xFF, border >> 8 & 0xFF, border & 0xFF);
    const SDL_Rect sides[] = {
        {0, 0, surface->w, box.y},
        {0, box.y + box.height, surface->w, surface->h - box.y - box.height},
        {0, box.y, box.x, box.height},
        {box.x + box.width, box.y, surface->w - box.x - box.width, box.height},
    };
    for (const auto& side : sides) {
        if (side.w > 0 && side.h > 0) SDL_FillRect(surface, &side, colour);
    }
}

}  // namespace

std::unique_ptr<SurfacePresenter> SurfacePresenter::open(SDL_Window* window)
{
    // Or SDL would put the surface in a texture of its accelerated renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || !thirtyTwoBits(surface)) return nullptr;
    const Memory opened{surface->pixels, surface->w, surface->h, surface->pitch};
    return std::unique_ptr<SurfacePresenter>(new SurfacePresenter(window, opened));
}

void SurfacePresenter::prepare(const PictureFormat& format)
{
    // The surface's pages, taken now rather than as the first frame writes
    // them, half of them on a second thread; a page at a time, for the
    // PC's thread may need the process's memory map meanwhile. What they
    // hold is not shown yet.
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    auto* bytes = static_cast<volatile std::uint8_t*>(opened_.pixels);
    const auto size = static_cast<std::size_t>(opened_.pitch) * static_cast<std::size_t>(opened_.height);
    const auto half = size / 2 / page * page;
    const auto take = [bytes, page](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; at += page) bytes[at] = 0;
    };
    const std::jthread other(take, half, size);
    scaler_.setUp(format, letterbox(opened_.width, opened_.height));
    scalerValid_ = true;
    take(0, half);
}

void SurfacePresenter::windowChanged()
{
    scalerValid_ = false;
    // What the old size took goes now, not at the next frame.
    scaler_ = SmoothScaler{};
}

std::vector<Box> SurfacePresenter::changes(const Picture& picture) const
{
    const auto& format = picture.format();
    const auto dots = static_cast<std::size_t>(format.dots);
    std::vector<Box> boxes;
    int runStart = -1, left = format.dots, right = 0;
    for (int line = 0; line <= format.lines; ++line) {
        bool differs = false;
        if (line < format.lines) {
            const auto* now = picture.pixels().data() + line * dots;
            const auto* before = shown_.data() + line * dots;
            if (std::memcmp(now, before, dots * sizeof(std::uint32_t)) != 0) {
                differs = true;
                int first = 0, last = format.dots - 1;
                while (now[first] == before[first]) ++first;
                while (now[last] == before[last]) --last;
                left = std::min(left, first);
                right = std::max(right, last + 1);
                if (runStart < 0) runStart = line;
            }
        }
        if (!differs && runStart >= 0) {
            boxes.push_back(Box{left, runStart, right - left, line - runStart});
            runStart = -1;
            left = format.dots;
            right = 0;
        }
    }
    return boxes;
}

void SurfacePresenter::present(const Picture& picture, bool whole)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || !thirtyTwoBits(surface)) return;
    const auto& format = picture.format();
    const auto box = letterbox(surface->w, surface->h);
    if (!scalerValid_ || !(scaler_.box() == box) || !(scaler_.format() == format)) {
        scaler_.setUp(format, box);
        scalerValid_ = true;
        whole = true;
    }
    // A scaler set up ahead has not shown anything yet.
    if (!(shownFormat_ == format) || shown_.empty()) whole = true;
    const std::vector<Box> changed = whole ? std::vector<Box>{Box{0, 0, format.dots, format.lines}} : changes(picture);
    if (changed.empty()) return;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    const int pitch = surface->pitch / 4;
    std::vector<SDL_Rect> rects;
    if (whole) fillBorder(surface, box, picture.borderPixel());
    for (const auto& part : changed) {
        const auto drawn = scaler_.draw(picture.pixels(), part, pixels, pitch);
        if (drawn.width > 0 && drawn.height > 0) rects.push_back(SDL_Rect{drawn.x, drawn.y, drawn.width, drawn.height});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole)
        SDL_UpdateWindowSurface(window_);
    else
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    shownFormat_ = format;
    shown_ = picture.pixels();
}

Pixels SurfacePresenter::scaledPicture(const Picture& picture, int& multipleX, int& multipleY)
{
    multipleX = scaler_.multipleX();
    multipleY = scaler_.multipleY();
    return wholeMultiples(picture, multipleX, multipleY);
}

Pixels SurfacePresenter::windowPixels(const Picture& picture)
{
    present(picture, true);
    Pixels pixels;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return pixels;
    pixels.width = surface->w;
    pixels.height = surface->h;
    pixels.argb.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (int y = 0; y < pixels.height; ++y) {
        const auto* row =
            static_cast<const std::uint32_t*>(surface->pixels) + static_cast<std::size_t>(y) * (surface->pitch / 4);
        for (int x = 0; x < pixels.width; ++x)
            pixels.argb[static_cast<std::size_t>(y) * pixels.width + x] = row[x] | 0xFF000000;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return pixels;
}

}  // namespace host::window
