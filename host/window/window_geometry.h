#pragma once
// Where the picture goes in the window: a 4:3 rectangle like the monitor's,
// whatever the picture's own dots, and the size of the first window.

#include <utility>

#include "host/window/picture.h"

namespace host::window {

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// The largest 4:3 rectangle in a width and height, centred.
Box letterbox(int width, int height);

// The largest 4:3 size at a whole multiple of the picture's scan lines that
// fits the desktop's usable area, and never less than a pixel for every dot
// across (720x540 for a 720x400 picture), even where that does not fit.
std::pair<int, int> firstWindowSize(const PictureFormat& format, int usableWidth, int usableHeight);

}  // namespace host::window
