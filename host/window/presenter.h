#pragma once
// How the picture reaches the window: through one of SDL's renderers, or
// drawn straight into the window's pixels (presentation_path.h chooses).

#include <cstdint>
#include <vector>

#include "host/window/picture.h"

namespace host::window {

// Pixels read back from what the display rendered, 0xAARRGGBB.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y * width + x)]; }
};

class Presenter {
public:
    virtual ~Presenter() = default;
    // Shows the picture; `whole` when more than its pixels changed (the
    // window, the border).
    virtual void present(const Picture& picture, bool whole) = 0;
    // What the tests and benchmarks look at: the picture as scaled up by
    // whole multiples before the smooth scaling, and the window's pixels
    // as last presented.
    virtual Pixels scaledPicture(const Picture& picture, int& multipleX, int& multipleY) = 0;
    virtual Pixels windowPixels(const Picture& picture) = 0;
    // Lets go of what the window's size held, for a window that changed.
    virtual void windowChanged() = 0;
    // Does ahead what the first frame of a picture in this format needs,
    // so that the frame does not wait for it. Runs on a thread of its own
    // while the PC starts, and calls nothing of SDL's: the presenter is
    // not used again until it has returned.
    virtual void prepare(const PictureFormat& format) = 0;
};

// The picture scaled up by whole multiples, dot for dot.
Pixels wholeMultiples(const Picture& picture, int multipleX, int multipleY);

}  // namespace host::window
