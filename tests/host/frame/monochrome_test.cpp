// Every mode-7 adapter's monitor, for the attributes the viewer writes: what
// shows lit, dim, dark or underlined.

#include "host/frame/monochrome.h"

#include <gtest/gtest.h>

#include "pc/video.h"

namespace {

using host::MonochromeCell;
using pc::Adapter;

struct MonoCase {
    Adapter adapter;
    std::uint8_t attribute;
    MonochromeCell cell;
};

void PrintTo(const MonoCase& c, std::ostream* os)
{
    *os << pc::adapterName(c.adapter) << " " << std::hex << static_cast<int>(c.attribute) << "h";
}

class Monochrome : public ::testing::TestWithParam<MonoCase> {};

TEST_P(Monochrome, ShowsTheCellAsItsMonitorDoes)
{
    const auto& c = GetParam();
    pc::Video video(c.adapter);
    host::Frame frame;
    frame.update(video);
    EXPECT_EQ(host::monochromeCell(frame, c.attribute), c.cell);
}

// 0 dark, 8 dim, 7 normal, 15 bright: foreground, background, underline, blink.
INSTANTIATE_TEST_SUITE_P(
    Attributes, Monochrome,
    ::testing::Values(
        // An MDA decides by the attribute: the bars read as text on black.
        MonoCase{Adapter::Mda, 0x30, {7, 0, false, false}}, MonoCase{Adapter::Mda, 0x1B, {15, 0, false, false}},
        MonoCase{Adapter::Mda, 0x70, {0, 7, false, false}}, MonoCase{Adapter::Mda, 0x71, {7, 0, true, false}},
        MonoCase{Adapter::Mda, 0x08, {0, 0, false, false}}, MonoCase{Adapter::Hercules, 0x8F, {15, 0, false, true}},
        // EGA and VGA through their mode-7 palette: backgrounds 1 to 7 are lit.
        MonoCase{Adapter::VgaMono, 0x30, {0, 7, false, false}}, MonoCase{Adapter::VgaMono, 0x1B, {15, 7, false, false}},
        MonoCase{Adapter::VgaMono, 0x4F, {15, 7, false, false}},
        MonoCase{Adapter::VgaMono, 0x1F, {15, 7, false, false}}, MonoCase{Adapter::VgaMono, 0x07, {7, 0, false, false}},
        MonoCase{Adapter::VgaMono, 0x01, {7, 0, true, false}}, MonoCase{Adapter::VgaMono, 0x71, {7, 7, false, false}},
        MonoCase{Adapter::VgaMono, 0x87, {7, 0, false, true}},
        // The shadow's foreground 8 is intensity without video: dim through
        // a VGA's DAC, dark on an EGA's monitor.
        MonoCase{Adapter::VgaMono, 0x08, {8, 0, false, false}}, MonoCase{Adapter::EgaMono, 0x08, {0, 0, false, false}},
        MonoCase{Adapter::EgaMono, 0x30, {0, 7, false, false}}, MonoCase{Adapter::EgaMono, 0x4F, {15, 7, false, false}},
        MonoCase{Adapter::EgaMono, 0x09, {15, 0, true, false}}));

TEST(Monochrome, BlinkOffLightsTheBackgroundWithBitSeven)
{
    pc::Video video(Adapter::VgaMono);
    video.setBlink(false);
    host::Frame frame;
    frame.update(video);
    EXPECT_EQ(host::monochromeCell(frame, 0x87), (MonochromeCell{7, 8, false, false}));
}

}  // namespace
