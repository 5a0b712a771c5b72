#pragma once
// The picture scaled into its 4:3 box as the monitor shows it, on the
// processor: by whole multiples to at least the box, then smoothly down to
// the box (bilinear, sampled at pixel centres). The two steps are done as
// one, across and then down, a line at a time: a change costs only the
// lines and columns it touches (and the lines just above and below it),
// and of the window's size no more than two lines are kept.

#include <cstdint>
#include <vector>

#include "host/window/picture.h"
#include "host/window/window_geometry.h"

namespace host::window {

class SmoothScaler {
public:
    // For a picture of this format in this box; forgets what was scaled.
    void setUp(const PictureFormat& format, const Box& box);
    const Box& box() const { return box_; }
    const PictureFormat& format() const { return format_; }
    int multipleX() const { return across_.multiple; }
    int multipleY() const { return down_.multiple; }

    // Scales the rectangle `changed` of the picture (in its dots and lines)
    // into `target`, whose rows are `pitch` pixels apart and whose (0, 0)
    // is the window's; returns the window's rectangle that was written.
    Box draw(const std::vector<std::uint32_t>& picture, const Box& changed, std::uint32_t* target, int pitch);

private:
    // Where an output pixel takes its colour: between two source pixels,
    // `weight` 256ths of the way to the second.
    struct Tap {
        int first = 0, second = 0;
        std::uint32_t weight = 0;
    };
    struct Axis {
        int multiple = 1;
        std::vector<Tap> taps;
        void setUp(int dots, int length);
        // The output pixels [begin, end) that read source pixels [from, to).
        std::pair<int, int> reach(int from, int to) const;
    };

    PictureFormat format_;
    Box box_;
    Axis across_, down_;
    // The kept line that holds the columns [left, right) of this scan line
    // of the picture scaled across (from its column 0); scaled now into the
    // one that does not hold `besides`, if neither holds it.
    const std::uint32_t* keep(const std::vector<std::uint32_t>& picture, int line, int besides, int left, int right);

    // Two scan lines scaled across to the box's width, and which they are
    // (-1: none): an output row blends two lines, mostly the last row's.
    std::vector<std::uint32_t> kept_;
    int keptLine_[2] = {-1, -1};
};

}  // namespace host::window
