/*
 * Scales by table: setUp() works out, for each output column and row, which one or two source
 * pixels it reads and at what weight. draw() finds the output pixels that a changed rectangle
 * reaches, scales the lines they need across into two kept slots, and blends those slots into the
 * target. The tables hold for one format and one box, so setUp() comes before draw() and again
 * when either changes.
 */
#include "host/window/smooth_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host::window {

namespace {

std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight)
{
    // Red and blue share one multiplication: for weights of 0 to 256 each sum is at most 255 *
    // 256, which fits in 16 bits and does not carry into the next colour. From 0 to 255 at weight
    // 64 gives 16320 >> 8 = 63.
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t redBlue = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8 & 0xFF00FF;
    const std::uint32_t green = ((a & 0x00FF00) * keep + (b & 0x00FF00) * weight) >> 8 & 0x00FF00;
    return 0xFF000000 | redBlue | green;
}

}  // namespace

void SmoothScaler::Axis::setUp(int dots, int length)
{
    // Rounded up, so the multiplied picture is at least as long as the output; `dots` must be
    // above 0. 720 dots into 1000 pixels gives 2, or 1440: output pixel 1 samples at 1.66, between
    // multiplied pixels 1 and 2, which are dots 0 and 1 at weight 169.
    multiple = std::max(1, (length + dots - 1) / dots);
    const int scaled = multiple * dots;
    taps.assign(static_cast<std::size_t>(std::max(0, length)), Tap{});
    for (int o = 0; o < length; ++o) {
        const double at = std::max(0.0, (o + 0.5) * scaled / length - 0.5);
        const int low = static_cast<int>(at);
        const int high = std::min(low + 1, scaled - 1);
        Tap& tap = taps[static_cast<std::size_t>(o)];
        tap.first = low / multiple;
        tap.second = high / multiple;
        if (tap.first != tap.second) tap.weight = static_cast<std::uint32_t>(std::lround((at - low) * 256));
        // A fraction that rounds to 256 is wholly the second pixel. After these two lines a weight
        // above 0 means two different pixels.
        if (tap.weight == 256) tap.first = tap.second;
        if (tap.first == tap.second) tap.weight = 0;
    }
}

std::pair<int, int> SmoothScaler::Axis::reach(int from, int to) const
{
    // Source positions never decrease along the taps, so the matching ones form one run, found
    // from both ends.
    const auto reads = [&](const Tap& tap) { return tap.second >= from && tap.first < to; };
    const auto begin = std::find_if(taps.begin(), taps.end(), reads);
    const auto end = std::find_if(taps.rbegin(), taps.rend(), reads).base();
    if (begin >= end) return {0, 0};
    return {static_cast<int>(begin - taps.begin()), static_cast<int>(end - taps.begin())};
}

void SmoothScaler::setUp(const PictureFormat& format, const Box& box)
{
    format_ = format;
    box_ = box;
    across_.setUp(format.dots, box.width);
    down_.setUp(format.lines, box.height);
    kept_.assign(2 * static_cast<std::size_t>(std::max(0, box.width)), 0);
    keptLine_[0] = keptLine_[1] = -1;
}

const std::uint32_t* SmoothScaler::keep(const std::vector<std::uint32_t>& picture, int line, int besides, int left,
                                        int right)
{
    const auto lineOf = [this](int slot) {
        return kept_.data() + static_cast<std::size_t>(slot) * static_cast<std::size_t>(box_.width);
    };
    for (int slot = 0; slot < 2; ++slot) {
        if (keptLine_[slot] == line) return lineOf(slot);
    }
    const int slot = keptLine_[0] == besides ? 1 : 0;
    keptLine_[slot] = line;
    const std::uint32_t* source = picture.data() + static_cast<std::size_t>(line) * format_.dots;
    std::uint32_t* scaled = lineOf(slot);
    for (int o = left; o < right; ++o) {
        const Tap& tap = across_.taps[static_cast<std::size_t>(o)];
        scaled[o] = tap.weight ? blend(source[tap.first], source[tap.second], tap.weight) : source[tap.first];
    }
    return scaled;
}

Box SmoothScaler::draw(const std::vector<std::uint32_t>& picture, const Box& changed, std::uint32_t* target, int pitch)
{
    const auto [left, right] = across_.reach(changed.x, changed.x + changed.width);
    const auto [top, bottom] = down_.reach(changed.y, changed.y + changed.height);
    if (left >= right || top >= bottom) return Box{};
    // What was kept is of other columns, or of a picture since changed.
    keptLine_[0] = keptLine_[1] = -1;
    const auto span = static_cast<std::size_t>(right - left);
    for (int o = top; o < bottom; ++o) {
        const Tap& tap = down_.taps[static_cast<std::size_t>(o)];
        const std::uint32_t* upper = keep(picture, tap.first, tap.second, left, right) + left;
        std::uint32_t* out = target + static_cast<std::size_t>(box_.y + o) * pitch + box_.x + left;
        if (!tap.weight) {
            std::memcpy(out, upper, span * sizeof(std::uint32_t));
            continue;
        }
        // `upper` stays valid here, as its line is the one passed as `besides`.
        const std::uint32_t* lower = keep(picture, tap.second, tap.first, left, right) + left;
        for (std::size_t k = 0; k < span; ++k) out[k] = blend(upper[k], lower[k], tap.weight);
    }
    return Box{box_.x + left, box_.y + top, right - left, bottom - top};
}

}  // namespace host::window
