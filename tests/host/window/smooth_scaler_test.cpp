// The scaling into the window's 4:3 box: whole multiples where the box is
// one, and a change drawn on its own leaves the window as drawing the
// whole changed picture would.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/window/smooth_scaler.h"
#include "host/window/window_geometry.h"

namespace {

using host::window::Box;
using host::window::PictureFormat;
using host::window::SmoothScaler;

// A picture whose every dot differs from its neighbours.
std::vector<std::uint32_t> pattern(const PictureFormat& format, std::uint32_t seed)
{
    std::vector<std::uint32_t> dots(static_cast<std::size_t>(format.dots * format.lines));
    // The multiplier is odd, so multiplying by it modulo 2^24 maps different indices to different
    // values: up to 16777216 dots, no two share a colour. The alpha byte stays 0xFF.
    for (std::size_t i = 0; i < dots.size(); ++i) dots[i] = 0xFF000000 | ((i * 2654435761u + seed) & 0xFFFFFF);
    return dots;
}

// Pixels lie row by row without padding, so the width doubles as the row pitch handed to the
// scaler. They start at 0, alpha included, which no dot of the pattern equals.
struct Window {
    int width, height;
    std::vector<std::uint32_t> pixels;
    Window(int w, int h)
        : width(w),
          height(h),
          pixels(static_cast<std::size_t>(w * h), 0)
    {
    }
    Box box() const { return host::window::letterbox(width, height); }
};

// The scaler must already be set up for this window's box, as the changed area given here is
// simply the whole picture.
void drawWhole(SmoothScaler& scaler, const PictureFormat& format, const std::vector<std::uint32_t>& picture,
               Window& window)
{
    scaler.draw(picture, Box{0, 0, format.dots, format.lines}, window.pixels.data(), window.width);
}

TEST(SmoothScaler, ABoxOfWholeMultiplesShowsEachDotAsABlock)
{
    const PictureFormat format;
    Window window(1440, 1080);
    SmoothScaler scaler;
    scaler.setUp(format, window.box());
    const auto picture = pattern(format, 1);
    drawWhole(scaler, format, picture, window);
    const auto box = window.box();
    ASSERT_EQ(box.width, 1440);
    ASSERT_EQ(box.height, 1080);
    // Across 2 dots a dot; down 1080 of 400 lines is no whole multiple,
    // so only the across is checked dot for dot, on the first row.
    for (int x = 0; x < box.width; ++x) {
        // The box fills the window, so the first row starts at index 0: pixels 0 and 1 show dot 0,
        // pixels 1438 and 1439 dot 719.
        EXPECT_EQ(window.pixels[static_cast<std::size_t>(x)], picture[static_cast<std::size_t>(x / 2)]) << x;
    }
}

// The width and height are the window's, in pixels; the changed box is in picture dots.
struct ChangeCase {
    const char* name;
    int width, height;
    Box changed;
};

class ChangedArea : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedArea, DrawnAloneLeavesTheWindowAsTheWholeChangedPictureWould)
{
    const auto& c = GetParam();
    const PictureFormat format;
    const auto before = pattern(format, 7);
    auto after = before;
    for (int y = c.changed.y; y < c.changed.y + c.changed.height; ++y) {
        // Flipping all 24 colour bits guarantees that each dot in the box differs from before,
        // while alpha stays opaque.
        for (int x = c.changed.x; x < c.changed.x + c.changed.width; ++x)
            after[static_cast<std::size_t>(y * format.dots + x)] ^= 0x00FFFFFF;
    }

    Window updated(c.width, c.height), fresh(c.width, c.height);
    SmoothScaler scaler, other;
    scaler.setUp(format, updated.box());
    drawWhole(scaler, format, before, updated);
    // The scaler gets the whole new picture but only the changed box, so pixels that blend dots
    // across its edge must be redrawn too.
    scaler.draw(after, c.changed, updated.pixels.data(), updated.width);
    // A second scaler and an untouched window keep anything left from the first two draws out of
    // the expected result.
    other.setUp(format, fresh.box());
    drawWhole(other, format, after, fresh);
    EXPECT_EQ(updated.pixels, fresh.pixels);
}

// The boxes touch the picture's edges as well as its inside: 711 + 9 = 720 and 384 + 16 = 400 end
// at the last dot and line. At 640 by 480 the picture shrinks across but grows down.
INSTANTIATE_TEST_SUITE_P(Windows, ChangedArea,
                         testing::Values(ChangeCase{"OneCellInTheFirstWindow", 1067, 800, Box{9 * 10, 16 * 3, 9, 16}},
                                         ChangeCase{"TheTopRow", 1067, 800, Box{0, 0, 720, 16}},
                                         ChangeCase{"TheBottomRightCorner", 1067, 800, Box{711, 384, 9, 16}},
                                         ChangeCase{"ALineInAWindowSmallerThanThePicture", 640, 480,
                                                    Box{0, 200, 720, 1}},
                                         ChangeCase{"ACellInAnOddWindow", 1001, 777, Box{360, 192, 9, 16}},
                                         ChangeCase{"ACellInALargeWindow", 1920, 1440, Box{9, 16, 9, 16}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
