// The window's picture, read back as rendered at whole multiples before the
// smooth scaling to the window: sizes, glyphs, colours, blink, monochrome
// attributes, the cursor, and the 4:3 picture in the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "host/window/console_fonts.h"
#include "host/window/window_geometry.h"
#include "host/window/window_pc.h"

namespace {

using pc::Adapter;
using testing_window::WindowPc;

constexpr std::uint32_t kBlack = 0xFF000000;

// The VGA's 16 colours as its BIOS sets up the palette and DAC.
constexpr std::uint32_t kVgaColours[16] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
                                           0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
                                           0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

struct SizeCase {
    Adapter adapter;
    bool mostRows;
    int rows, cellWidth, cellHeight, dots, lines;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << pc::adapterName(c.adapter) << (c.mostRows ? "_most_rows" : "_25_rows");
}

// The rows the viewer's R key switches to, as the video BIOS sets them.
void switchToMostRows(pc::Video& video)
{
    if (video.adapter() == Adapter::VgaMono) {
        video.selectScanLines(350);
        video.setMode(7);
    }
    video.loadFont(8);
}

class PictureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSize, FollowsTheAdapterAndItsRows)
{
    const auto& c = GetParam();
    WindowPc w(c.adapter);
    if (c.mostRows) switchToMostRows(w.machine.video());
    ASSERT_EQ(w.machine.video().rows(), c.rows);
    // A screen of full blocks in light grey on blue shows the cells' extent.
    for (int r = 0; r < c.rows; ++r) {
        for (int col = 0; col < 80; ++col) w.put(r, col, 0xDB, 0x17);
    }
    w.look();
    EXPECT_EQ(w.picture.width / w.multipleX, c.dots);
    EXPECT_EQ(w.picture.height / w.multipleY, c.lines);
    EXPECT_EQ(w.display.pictureFormat().cellWidth, c.cellWidth);
    const auto text = w.dot(0, 0);
    EXPECT_NE(text, kBlack);
    // The last cell fills the picture's last dot column; below the last
    // row (EGA's 43 rows of 8 lines in 350) the lines are black.
    EXPECT_EQ(w.dot(c.dots - 1, c.rows * c.cellHeight - 1), text);
    EXPECT_TRUE(w.all(0, c.rows * c.cellHeight, c.dots, c.lines - c.rows * c.cellHeight, kBlack));
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, PictureSize,
    ::testing::Values(
        SizeCase{Adapter::Vga, false, 25, 9, 16, 720, 400}, SizeCase{Adapter::Vga, true, 50, 9, 8, 720, 400},
        SizeCase{Adapter::VgaMono, false, 25, 9, 16, 720, 400}, SizeCase{Adapter::VgaMono, true, 43, 9, 8, 720, 350},
        SizeCase{Adapter::Mcga, false, 25, 8, 16, 640, 400}, SizeCase{Adapter::Mcga, true, 50, 8, 8, 640, 400},
        SizeCase{Adapter::Ega, false, 25, 8, 14, 640, 350}, SizeCase{Adapter::Ega, true, 43, 8, 8, 640, 350},
        SizeCase{Adapter::EgaMono, false, 25, 9, 14, 720, 350}, SizeCase{Adapter::EgaMono, true, 43, 9, 8, 720, 350},
        SizeCase{Adapter::Cga, false, 25, 8, 8, 640, 200}, SizeCase{Adapter::Mda, false, 25, 9, 14, 720, 350},
        SizeCase{Adapter::Hercules, false, 25, 9, 14, 720, 350}));

// The dots of one cell as a glyph: a byte per line, bit 8 the first dot and
// bit 0 the ninth.
std::vector<int> cellBits(const WindowPc& w, int row, int column, int height, std::uint32_t foreground)
{
    std::vector<int> bits;
    for (int line = 0; line < height; ++line) {
        int b = 0;
        for (int dot = 0; dot < 9; ++dot) b = b << 1 | (w.dot(column * 9 + dot, row * height + line) == foreground);
        bits.push_back(b);
    }
    return bits;
}

std::vector<int> expectedBits(const std::vector<std::uint8_t>& glyph, bool joins)
{
    std::vector<int> bits;
    for (const auto b : glyph) bits.push_back(b << 1 | (joins ? b & 1 : 0));
    return bits;
}

TEST(Glyphs, CellsShowTheConsoleFontWithTheNinthColumnOfLineCharacters)
{
    const auto font = host::window::readPsf(host::window::kConsoleFonts / "default8x16.psf.gz");
    WindowPc w;
    // A letter, a horizontal line that must join its neighbours, a full
    // block, and a corner whose eighth column is background.
    const std::uint8_t codes[] = {'A', 0xC4, 0xDB, 0xBF};
    for (int k = 0; k < 4; ++k) w.put(3, 10 + k, codes[k], 0x0F);
    w.look();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(int{codes[k]});
        // The 16-line font is in code page 437 order.
        const auto& glyph = font.glyphs[codes[k]];
        EXPECT_EQ(cellBits(w, 3, 10 + k, 16, 0xFFFFFFFF), expectedBits(glyph, codes[k] >= 0xC0 && codes[k] <= 0xDF));
    }
    // The line runs on through the ninth column; the letter's does not.
    const auto line = cellBits(w, 3, 11, 16, 0xFFFFFFFF);
    EXPECT_NE(std::find(line.begin(), line.end(), 0x1FF), line.end());
    EXPECT_EQ(w.dot(10 * 9 + 8, 3 * 16 + 8), kBlack);
}

TEST(Glyphs, FourteenLineCellsHaveTheCodePage437Signs)
{
    const auto cp850 = host::window::readPsf(host::window::kConsoleFonts / "cp850-8x14.psf.gz");
    WindowPc w(Adapter::Ega);
    // Cent and yen come from code page 850's BDh and BEh; and 'A' is 865's.
    w.put(0, 0, 0x9B, 0x0F);
    w.put(0, 1, 0x9D, 0x0F);
    w.put(0, 2, 0xAF, 0x0F);
    w.look();
    auto bits8 = [&](int column) {
        std::vector<int> bits;
        for (int line = 0; line < 14; ++line) {
            int b = 0;
            for (int dot = 0; dot < 8; ++dot) b = b << 1 | (w.dot(column * 8 + dot, line) == 0xFFFFFFFF);
            bits.push_back(b);
        }
        return bits;
    };
    auto glyph = [&](int code) { return std::vector<int>(cp850.glyphs[code].begin(), cp850.glyphs[code].end()); };
    EXPECT_EQ(bits8(0), glyph(0xBD));
    EXPECT_EQ(bits8(1), glyph(0xBE));
    EXPECT_EQ(bits8(2), glyph(0xAF));
}

TEST(Colours, AllSixteenForegroundsAndEightBackgrounds)
{
    WindowPc w;
    for (int k = 0; k < 16; ++k) {
        w.put(0, k, 0xDB, static_cast<std::uint8_t>(k));            // a block shows the foreground
        w.put(1, k, ' ', static_cast<std::uint8_t>((k & 7) << 4));  // a blank the background
    }
    w.look();
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(w.all(k * 9, 0, 8, 16, kVgaColours[k]));
        EXPECT_TRUE(w.all(k * 9, 16, 9, 16, kVgaColours[k & 7]));
    }
}

TEST(Colours, DacChangeShowsAtTheNextFrame)
{
    WindowPc w;
    w.put(0, 0, 0xDB, 0x01);
    w.look();
    ASSERT_EQ(w.dot(0, 0), kVgaColours[1]);
    // Colour 1 is DAC entry 1: make it orange, in 6-bit components.
    w.machine.out(0x3C8, 1);
    for (const std::uint8_t v : {0x3F, 0x20, 0x00}) w.machine.out(0x3C9, v);
    w.look();
    EXPECT_EQ(w.dot(0, 0), 0xFFFF8200u);
}

TEST(Colours, BorderFillsTheWindowAroundTheFourByThreePicture)
{
    WindowPc w;
    w.machine.video().setBorderColour(4);
    w.display.resizeWindow(1000, 500);
    w.show();
    const auto window = w.display.windowPixels();
    ASSERT_EQ(window.width, 1000);
    ASSERT_EQ(window.height, 500);
    // 667x500 in the middle, the border on either side.
    const auto box = host::window::letterbox(1000, 500);
    EXPECT_EQ(box, (host::window::Box{166, 0, 667, 500}));
    EXPECT_EQ(host::window::letterbox(800, 900), (host::window::Box{0, 150, 800, 600}));
    for (const int y : {0, 250, 499}) {
        EXPECT_EQ(window.at(0, y), kVgaColours[4]);
        EXPECT_EQ(window.at(165, y), kVgaColours[4]);
        EXPECT_EQ(window.at(166 + 667, y), kVgaColours[4]);
        EXPECT_EQ(window.at(999, y), kVgaColours[4]);
        EXPECT_EQ(window.at(500, y), kBlack);  // the empty screen
    }
    // Scaled up by whole multiples to at least the box first.
    int mx = 0, my = 0;
    const auto scaled = w.display.scaledPicture(mx, my);
    EXPECT_EQ(mx, 1);
    EXPECT_EQ(my, 2);
    EXPECT_EQ(scaled.width, 720);
    EXPECT_EQ(scaled.height, 800);
}

TEST(Blink, AttributeBitSevenBlinksWhileTheBlinkIsOnAndBrightensTheBackgroundWhileOff)
{
    WindowPc w;
    w.put(0, 0, 0xDB, 0x8E);  // blinking yellow on black
    w.put(0, 1, ' ', 0x8E);
    // Look for a second: the character shows and disappears in turn.
    std::set<std::uint32_t> seen;
    const auto end = w.display.now() + 1000000;
    while (w.display.now() < end) {
        w.display.idle(w.machine, w.display.now() + 20000);
        int mx = 0, my = 0;
        seen.insert(w.display.scaledPicture(mx, my).at(0, 0));
    }
    EXPECT_EQ(seen, (std::set<std::uint32_t>{kVgaColours[14], kBlack}));

    w.machine.video().setBlink(false);
    seen.clear();
    for (int k = 0; k < 30; ++k) {
        w.display.idle(w.machine, w.display.now() + 20000);
        int mx = 0, my = 0;
        const auto picture = w.display.scaledPicture(mx, my);
        seen.insert(picture.at(0, 0));
        seen.insert(picture.at(9 * mx, 0));
    }
    EXPECT_EQ(seen, (std::set<std::uint32_t>{kVgaColours[14], kVgaColours[8]}));
}

TEST(Blink, PhasesFollowTheFramesOfTheMonitor)
{
    using host::window::blinkPhaseAt;
    // 16 frames on and 16 off at 70 Hz; the cursor turns every 8 frames.
    EXPECT_EQ(blinkPhaseAt(70, 0), (host::window::BlinkPhase{true, true}));
    EXPECT_EQ(blinkPhaseAt(70, 114285), (host::window::BlinkPhase{true, true}));
    EXPECT_EQ(blinkPhaseAt(70, 114286), (host::window::BlinkPhase{true, false}));
    EXPECT_EQ(blinkPhaseAt(70, 228572), (host::window::BlinkPhase{false, true}));
    EXPECT_EQ(blinkPhaseAt(50, 320000), (host::window::BlinkPhase{false, true}));
    EXPECT_EQ(host::window::nextBlinkTurn(70, 0), 114286);
    EXPECT_EQ(host::window::nextBlinkTurn(70, 114286), 228572);
    EXPECT_EQ(host::window::nextBlinkTurn(60, 0), 133334);
}

struct MonoCase {
    std::uint8_t attribute;
    const char* name;
    // Expected colours: the dots of a full block and of a blank's last line.
    bool blockLit, blankBottomLit, blankLit;
    bool bright;
};

void PrintTo(const MonoCase& c, std::ostream* os) { *os << c.name; }

class MonochromeAttributes : public ::testing::TestWithParam<MonoCase> {};

TEST_P(MonochromeAttributes, AsAnMdaShowsThem)
{
    const auto& c = GetParam();
    WindowPc w(Adapter::Mda);
    w.put(0, 0, 0xDB, c.attribute);
    w.put(0, 1, ' ', c.attribute);
    w.put(1, 0, 0xDB, 0x07);
    w.put(1, 1, 0xDB, 0x0F);
    w.look();
    const auto normal = w.dot(0, 14), bright = w.dot(9, 14);
    ASSERT_NE(normal, kBlack);
    ASSERT_NE(bright, normal);
    const auto lit = c.bright ? bright : normal;
    EXPECT_EQ(w.dot(0, 0), c.blockLit ? lit : kBlack);
    EXPECT_EQ(w.dot(9 + 4, 13), c.blankBottomLit ? lit : kBlack);
    EXPECT_EQ(w.dot(9 + 8, 13), c.blankBottomLit ? lit : kBlack);  // underline runs through the ninth dot
    EXPECT_EQ(w.dot(9 + 4, 3), c.blankLit ? lit : kBlack);
}

INSTANTIATE_TEST_SUITE_P(Attributes, MonochromeAttributes,
                         ::testing::Values(MonoCase{0x07, "normal", true, false, false, false},
                                           MonoCase{0x0F, "bright", true, false, false, true},
                                           MonoCase{0x01, "underline", true, true, false, false},
                                           MonoCase{0x09, "bright_underline", true, true, false, true},
                                           MonoCase{0x70, "reverse", false, true, true, false},
                                           MonoCase{0x00, "hidden_00", false, false, false, false},
                                           MonoCase{0x08, "hidden_08", false, false, false, false},
                                           MonoCase{0x80, "hidden_80", false, false, false, false},
                                           MonoCase{0x88, "hidden_88", false, false, false, false},
                                           MonoCase{0x30, "black_on_cyan_is_normal", true, false, false, false},
                                           MonoCase{0x4F, "white_on_red_is_bright", true, false, false, true},
                                           MonoCase{0x11, "blue_on_blue_underlines", true, true, false, false}));

TEST(MonochromeAttributes, EgaAndVgaLightBackgroundsThroughTheirPalette)
{
    for (const auto adapter : {Adapter::VgaMono, Adapter::EgaMono}) {
        WindowPc w(adapter);
        w.put(0, 0, 0xDB, 0x07);
        w.put(0, 1, 0xCD, 0x1B);  // the help window's frame
        w.put(0, 2, ' ', 0x1B);
        w.put(0, 3, ' ', 0x30);   // the bars
        w.put(0, 4, 0xDB, 0x08);  // the shadow's foreground
        w.look();
        const auto normal = w.dot(0, 3);
        ASSERT_NE(normal, kBlack);
        EXPECT_EQ(w.dot(18 + 4, 3), normal) << pc::adapterName(adapter);
        EXPECT_EQ(w.dot(27 + 4, 3), normal) << pc::adapterName(adapter);
        // The double line shows brighter than the window it frames.
        bool frameShows = false;
        for (int line = 0; line < 14; ++line) frameShows = frameShows || w.dot(9 + 4, line) != normal;
        EXPECT_TRUE(frameShows) << pc::adapterName(adapter);
        const auto shadow = w.dot(36 + 4, 3);
        if (adapter == Adapter::VgaMono) {
            EXPECT_NE(shadow, kBlack);
            EXPECT_NE(shadow, normal);
        } else {
            EXPECT_EQ(shadow, kBlack);
        }
    }
}

// Looks until the cursor's blink shows it, for at most a second.
bool lookWithCursor(WindowPc& w, int x, int y)
{
    const auto end = w.display.now() + 1000000;
    while (w.display.now() < end) {
        w.display.idle(w.machine, w.display.now() + 10000);
        w.picture = w.display.scaledPicture(w.multipleX, w.multipleY);
        if (w.dot(x, y) != kBlack) return true;
    }
    return false;
}

TEST(Cursor, ShowsInItsBiosShapeAtItsPlace)
{
    WindowPc w;
    auto& video = w.machine.video();
    video.setCursor(5, 10);
    video.setCursorShape(6, 7);  // the underline cursor, stretched to 13 and 14 of 16
    w.put(5, 10, ' ', 0x0E);
    ASSERT_TRUE(lookWithCursor(w, 90, 5 * 16 + 13));
    EXPECT_TRUE(w.all(90, 5 * 16 + 13, 9, 2, kVgaColours[14]));
    EXPECT_TRUE(w.all(90, 5 * 16, 9, 13, kBlack));
    EXPECT_TRUE(w.all(90, 5 * 16 + 15, 9, 1, kBlack));

    video.setCursorShape(0, 15);  // a block
    video.setCursor(2, 0);
    ASSERT_TRUE(lookWithCursor(w, 0, 2 * 16));
    EXPECT_TRUE(w.all(0, 2 * 16, 9, 16, kVgaColours[7]));
    EXPECT_TRUE(w.all(90, 5 * 16, 9, 16, kBlack));  // gone from where it was

    // And it blinks: within a second it is off too.
    bool off = false;
    const auto end = w.display.now() + 1000000;
    while (!off && w.display.now() < end) {
        w.look();
        off = w.dot(0, 2 * 16) == kBlack;
    }
    EXPECT_TRUE(off);

    video.setCursorShape(0x20, 15);  // switched off
    EXPECT_FALSE(lookWithCursor(w, 0, 2 * 16 + 8));
}

struct FirstSizeCase {
    int dots, lines, usableWidth, usableHeight, width, height;
};

void PrintTo(const FirstSizeCase& c, std::ostream* os)
{
    *os << c.dots << "x" << c.lines << "_on_" << c.usableWidth << "x" << c.usableHeight;
}

class FirstWindow : public ::testing::TestWithParam<FirstSizeCase> {};

TEST_P(FirstWindow, IsTheLargestWholeMultipleThatFits)
{
    const auto& c = GetParam();
    host::window::PictureFormat format;
    format.dots = c.dots;
    format.lines = c.lines;
    EXPECT_EQ(host::window::firstWindowSize(format, c.usableWidth, c.usableHeight), std::pair(c.width, c.height));
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, FirstWindow,
    ::testing::Values(FirstSizeCase{720, 400, 1920, 1050, 1067, 800}, FirstSizeCase{720, 400, 2560, 1400, 1600, 1200},
                      FirstSizeCase{720, 350, 1920, 1050, 1400, 1050}, FirstSizeCase{640, 200, 1280, 1000, 1067, 800},
                      // Too small for two multiples: one scan line a pixel row.
                      FirstSizeCase{720, 400, 1024, 768, 720, 540}, FirstSizeCase{720, 400, 640, 480, 720, 540}));

TEST(Frames, AreRenderedOnlyWhenSomethingChanged)
{
    WindowPc w;
    w.put(0, 0, 'A', 0x07);
    // The window's own first events (shown, exposed) ask for frames too.
    for (int k = 0; k < 3; ++k) w.display.idle(w.machine, w.display.now() + 20000);
    const auto frames = w.display.framesPresented();
    for (int k = 0; k < 5; ++k) w.display.idle(w.machine, w.display.now() + 20000);
    EXPECT_EQ(w.display.framesPresented(), frames);
    w.put(0, 1, 'B', 0x07);
    w.show();
    EXPECT_EQ(w.display.framesPresented(), frames + 1);
}

}  // namespace
