/*
 * Shows the picture through an SDL renderer in two steps. present() loads the pixels into a
 * texture of the picture's size; composite() enlarges that by whole multiples into a second
 * texture, then fits this one smoothly into the letterbox of the window. Both textures are kept
 * between frames and made anew when their size no longer fits. scaledPicture() and windowPixels()
 * read back what these steps produce, so a present() has to come first.
 */
#include "host/window/renderer_presenter.h"

#include <SDL.h>
#include <algorithm>

#include "host/window/window_geometry.h"

namespace host::window {

namespace {

// The whole multiple of `dots` that reaches `length`, but not past the
// desktop's `limit`: more than the desktop can show is never kept.
int multipleFor(int length, int dots, int limit)
{
    // Rounded up: a length of 1000 over 720 dots gives 2. On a desktop 1920 wide the cap is 3, so
    // a length of 4000, which wants 6, gets 3.
    const int wanted = std::max(1, (length + dots - 1) / dots);
    return std::max(1, std::min(wanted, (std::max(limit, dots) + dots - 1) / dots));
}

}  // namespace

std::unique_ptr<RendererPresenter> RendererPresenter::open(SDL_Window* window, bool software)
{
    SDL_Renderer* renderer = nullptr;
    if (!software) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // Reached on request or when no accelerated renderer could be made.
    if (!renderer) {
        // The software renderer draws into the window's own surface, not
        // into a texture of a hardware renderer after all.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) return nullptr;
    // From here the presenter owns the renderer and destroys it; the window stays the caller's.
    return std::unique_ptr<RendererPresenter>(new RendererPresenter(window, renderer));
}

RendererPresenter::~RendererPresenter()
{
    // The textures go first: destroying the renderer frees its textures too, and the pointers kept
    // here would then be stale.
    dropScaled();
    if (picture_) SDL_DestroyTexture(picture_);
    SDL_DestroyRenderer(renderer_);
}

void RendererPresenter::dropScaled()
{
    if (scaled_) SDL_DestroyTexture(scaled_);
    scaled_ = nullptr;
    scaledWidth_ = scaledHeight_ = 0;
}

// Only the enlarged texture depends on the window's size; the picture's own texture stays.
void RendererPresenter::windowChanged() { dropScaled(); }

// The flag for a whole redraw has no use here, as each call clears and composes the window anew.
void RendererPresenter::present(const Picture& picture, bool)
{
    const auto& format = picture.format();
    if (!picture_ || pictureWidth_ != format.dots || pictureHeight_ != format.lines) {
        if (picture_) SDL_DestroyTexture(picture_);
        picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, format.dots,
                                     format.lines);
        // Nearest keeps dots square and sharp in the first step; the smoothing is left to the
        // second.
        SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
        pictureWidth_ = format.dots;
        pictureHeight_ = format.lines;
    }
    // The last argument is the length of a line in bytes, four to a pixel.
    SDL_UpdateTexture(picture_, nullptr, picture.pixels().data(), format.dots * 4);
    composite(picture);
    SDL_RenderPresent(renderer_);
}

void RendererPresenter::composite(const Picture& picture)
{
    if (!picture_) return;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const auto box = letterbox(width, height);
    const SDL_Rect target{box.x, box.y, box.width, box.height};
    const auto& format = picture.format();
    SDL_DisplayMode desktop{};
    // A negative display index, SDL's sign of failure, is taken as display 0. With no desktop size
    // known, the box's own size serves as the limit below.
    if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &desktop) != 0)
        desktop.w = desktop.h = 0;
    // Whole multiples first, at least the final size, so the smooth step
    // only ever shrinks: no glyph edge blurs over more than a pixel.
    const int scaledWidth = multipleFor(box.width, format.dots, desktop.w ? desktop.w : box.width) * format.dots;
    const int scaledHeight = multipleFor(box.height, format.lines, desktop.h ? desktop.h : box.height) * format.lines;
    if (!scaled_ || scaledWidth_ != scaledWidth || scaledHeight_ != scaledHeight) {
        dropScaled();
        scaled_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, scaledWidth, scaledHeight);
        SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
        scaledWidth_ = scaledWidth;
        scaledHeight_ = scaledHeight;
    }
    SDL_SetRenderTarget(renderer_, scaled_);
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    // Back to the window before clearing, or the border colour would wipe the enlarged picture.
    SDL_SetRenderTarget(renderer_, nullptr);
    const auto border = picture.borderPixel();
    SDL_SetRenderDrawColor(renderer_, border >> 16 & 0xFF, border >> 8 & 0xFF, border & 0xFF, 0xFF);
    // Fills the whole window, so the parts outside the box get the border colour.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, scaled_, nullptr, &target);
}

Pixels RendererPresenter::scaledPicture(const Picture&, int& multipleX, int& multipleY)
{
    Pixels pixels;
    // Before the first composition the result is empty and the multiples are left untouched.
    if (!scaled_) return pixels;
    pixels.width = scaledWidth_;
    pixels.height = scaledHeight_;
    pixels.argb.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
    // SDL_RenderReadPixels reads the current target, so the texture is made the target for the
    // reading and the window put back after it.
    SDL_SetRenderTarget(renderer_, scaled_);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.argb.data(), pixels.width * 4);
    SDL_SetRenderTarget(renderer_, nullptr);
    // Divides without remainder, since the enlarged size was made as a multiple of the picture's.
    multipleX = scaledWidth_ / pictureWidth_;
    multipleY = scaledHeight_ / pictureHeight_;
    return pixels;
}

Pixels RendererPresenter::windowPixels(const Picture& picture)
{
    Pixels pixels;
    // SDL leaves the back buffer undefined after presenting, so the window is composed again and
    // read before the next SDL_RenderPresent.
    composite(picture);
    SDL_GetRendererOutputSize(renderer_, &pixels.width, &pixels.height);
    pixels.argb.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.argb.data(), pixels.width * 4);
    SDL_RenderPresent(renderer_);
    return pixels;
}

}  // namespace host::window
