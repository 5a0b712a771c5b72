/*
 * Enlarges a picture without smoothing by dividing each target position back to its source dot: at
 * a multiple of 3, columns 0 to 2 read dot 0 and columns 3 to 5 read dot 1.
 */
#include "host/window/presenter.h"

namespace host::window {

Pixels wholeMultiples(const Picture& picture, int multipleX, int multipleY)
{
    const auto& format = picture.format();
    Pixels pixels;
    pixels.width = format.dots * multipleX;
    pixels.height = format.lines * multipleY;
    pixels.argb.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
    for (int y = 0; y < pixels.height; ++y) {
        const auto* line = picture.pixels().data() + static_cast<std::size_t>(y / multipleY) * format.dots;
        for (int x = 0; x < pixels.width; ++x)
            pixels.argb[static_cast<std::size_t>(y) * pixels.width + x] = line[x / multipleX];
    }
    return pixels;
}

}  // namespace host::window
