/*
 * Integer arithmetic that fits a 4:3 picture into a given area and picks a starting size from the
 * scan lines.
 */
#include "host/window/window_geometry.h"

#include <algorithm>

namespace host::window {

Box letterbox(int width, int height)
{
    // Rounded to the nearest pixel.
    int w = width, h = height;
    // A 1000x600 area is too wide (3000 > 2400), so w becomes 2401 / 3 = 800 and x is 100.
    if (width * 3 > height * 4)
        w = (height * 4 + 1) / 3;
    else
        h = (width * 3 + 2) / 4;
    return Box{(width - w) / 2, (height - h) / 2, w, h};
}

std::pair<int, int> firstWindowSize(const PictureFormat& format, int usableWidth, int usableHeight)
{
    const int leastWidth = format.dots, leastHeight = format.dots * 3 / 4;
    std::pair<int, int> size{leastWidth, leastHeight};
    // Needs a positive line count to end. For 720x400 on 1920x1080, 533x400 is too narrow,
    // 1067x800 is kept, and 1200 lines stop it.
    for (int multiple = 1;; ++multiple) {
        const int height = multiple * format.lines;
        const int width = (height * 4 + 1) / 3;
        if (width > usableWidth || height > usableHeight) break;
        if (width >= leastWidth && height >= leastHeight) size = {width, height};
    }
    return size;
}

}  // namespace host::window
