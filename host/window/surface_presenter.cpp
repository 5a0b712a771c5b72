/*
 * Draws the picture into a canvas's pixels and shows only what changed. present() compares the
 * picture with a copy of the last one shown, has the scaler draw each differing rectangle, and
 * passes the window areas written to the canvas. A new box, a new format or a first frame turns
 * that into a whole redraw with the border. Nothing here locks: prepare() may run on another
 * thread, and WindowDisplay joins it before it calls the presenter again.
 */
#include "host/window/surface_presenter.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <unistd.h>

#include "host/window/sdl_surface_canvas.h"
#include "host/window/x_image_canvas.h"

namespace host::window {

namespace {

// Around the box only: the picture covers the rest, and a window's first
// frame need not write its pixels twice.
void fillBorder(const CanvasPixels& target, const Box& box, std::uint32_t border)
{
    // Top and bottom take the full width and the sides only the box's height, so no corner is
    // written twice. For a box {100, 0, 800, 600} in 1000 by 600, the first two are empty and the
    // others 100 wide.
    const Box sides[] = {
        {0, 0, target.width, box.y},
        {0, box.y + box.height, target.width, target.height - box.y - box.height},
        {0, box.y, box.x, box.height},
        {box.x + box.width, box.y, target.width - box.x - box.width, box.height},
    };
    for (const auto& side : sides) {
        for (int y = side.y; y < side.y + side.height && side.width > 0; ++y)
            std::fill_n(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + side.x, side.width, border);
    }
}

}  // namespace

std::unique_ptr<SurfacePresenter> SurfacePresenter::open(SDL_Window* window)
{
    std::unique_ptr<Canvas> canvas = XImageCanvas::open(window);
    if (!canvas) canvas = SdlSurfaceCanvas::open(window);
    if (!canvas) return nullptr;
    const auto opened = canvas->pixels();
    return std::unique_ptr<SurfacePresenter>(new SurfacePresenter(std::move(canvas), opened));
}

void SurfacePresenter::prepare(const PictureFormat& format)
{
    // The canvas's pages, taken now rather than as the first frame writes
    // them, half of them on a second thread; a page at a time, for the
    // PC's thread may need the process's memory map meanwhile. What they
    // hold is not shown yet.
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Volatile, or the compiler could drop writes that nothing reads.
    auto* bytes = reinterpret_cast<volatile std::uint8_t*>(opened_.pixels);
    const auto size = static_cast<std::size_t>(opened_.pitch) * 4 * static_cast<std::size_t>(opened_.height);
    // Rounded down to a multiple of the page size, so that both threads step by whole pages from
    // their start: of 1000000 bytes with pages of 4096, the first half is 122 pages, 499712 bytes.
    const auto half = size / 2 / page * page;
    const auto take = [bytes, page](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; at += page) bytes[at] = 0;
    };
    // Joined when it goes out of scope, so both halves are done when prepare() returns.
    const std::jthread other(take, half, size);
    scaler_.setUp(format, letterbox(opened_.width, opened_.height));
    scalerValid_ = true;
    take(0, half);
}

void SurfacePresenter::windowChanged()
{
    // Makes the next present() set the scaler up again and draw everything, even if the picture is
    // the same.
    scalerValid_ = false;
    // What the old size took goes now, not at the next frame.
    scaler_ = SmoothScaler{};
    canvas_->forget();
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
                // Neither search needs a bound, as the comparison has just found a differing dot.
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
    const auto target = canvas_->pixels();
    if (!target.pixels) return;
    const auto& format = picture.format();
    const auto box = letterbox(target.width, target.height);
    // Tables from prepare() are kept if the window still has the size and the picture the format
    // they were made for.
    if (!scalerValid_ || !(scaler_.box() == box) || !(scaler_.format() == format)) {
        scaler_.setUp(format, box);
        scalerValid_ = true;
        whole = true;
    }
    // A scaler set up ahead has not shown anything yet.
    if (!(shownFormat_ == format) || shown_.empty()) whole = true;
    const std::vector<Box> changed = whole ? std::vector<Box>{Box{0, 0, format.dots, format.lines}} : changes(picture);
    if (changed.empty()) return;
    if (whole) fillBorder(target, box, picture.borderPixel());
    std::vector<Box> drawn;
    for (const auto& part : changed) {
        const auto area = scaler_.draw(picture.pixels(), part, target.pixels, target.pitch);
        if (area.width > 0 && area.height > 0) drawn.push_back(area);
    }
    // The border lies outside the areas in `drawn`, so a whole frame has to send the entire
    // window.
    if (whole)
        canvas_->showAll();
    else
        canvas_->show(drawn);
    shownFormat_ = format;
    shown_ = picture.pixels();
}

Pixels SurfacePresenter::scaledPicture(const Picture& picture, int& multipleX, int& multipleY)
{
    // The multiples of the scaler's last set-up, not worked out anew for this picture.
    multipleX = scaler_.multipleX();
    multipleY = scaler_.multipleY();
    return wholeMultiples(picture, multipleX, multipleY);
}

Pixels SurfacePresenter::windowPixels(const Picture& picture)
{
    // Drawn whole first, so that the pixels read back are this picture and its border, not an
    // earlier frame. This also updates the window and `shown_`.
    present(picture, true);
    Pixels pixels;
    const auto target = canvas_->pixels();
    if (!target.pixels) return pixels;
    pixels.width = target.width;
    pixels.height = target.height;
    pixels.argb.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
    for (int y = 0; y < pixels.height; ++y) {
        const auto* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
        // The canvas's top byte need not hold an alpha, so each pixel is made opaque.
        for (int x = 0; x < pixels.width; ++x)
            pixels.argb[static_cast<std::size_t>(y) * pixels.width + x] = row[x] | 0xFF000000;
    }
    return pixels;
}

}  // namespace host::window
