/*
 * Checks the rules that turn the emulated PC's screen into terminal colours and characters, and
 * terminal key codes into BIOS keys. Most tests give one function a fixed input and compare its
 * answer, so no terminal is opened; curses.h only supplies key constants. The attribute tests go a
 * step further: they set up a video adapter, update a frame from it and ask that frame for a look.
 * The size notice is checked for its wording and its width.
 */
#include <gtest/gtest.h>

#include <curses.h>

#include "host/frame/cp437.h"
#include "host/frame/frame.h"
#include "host/terminal/colours.h"
#include "host/terminal/glyphs.h"
#include "host/terminal/key_translation.h"
#include "host/terminal/size_notice.h"
#include "pc/bios_keys.h"
#include "pc/video.h"

namespace {

namespace keys = pc::keys;
using pc::BiosKey;
using namespace host::terminal;
using host::cp437FromUnicode;

TEST(Colours, VgaColoursOnTheCube)
{
    const pc::Video vga(pc::Adapter::Vga);
    // A cube index is 16 + 36 * red + 6 * green + blue, with levels 0 to 5. Colour 6 is 130 = 16 +
    // 36 * 3 + 6 * 1: red at level 3 and green at 1, which keeps it brown.
    const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 145, 59, 63, 83, 87, 203, 207, 227, 231};
    for (int k = 0; k < 16; ++k) EXPECT_EQ(cubeIndex(vga.colour(k)), expected[k]) << k;
}

TEST(Colours, EachDacValueTakesTheNearestCubeLevel)
{
    // A DAC channel's six bits spread over 0 to 255; the cube's levels are
    // 0, 95, 135, 175, 215, 255.
    const std::pair<int, int> cases[] = {{0, 0},  {11, 0}, {12, 1}, {28, 1}, {29, 2}, {38, 2},
                                         {39, 3}, {48, 3}, {49, 4}, {58, 4}, {59, 5}, {63, 5}};
    // The pairs sit on both sides of each switch of level: 11 spreads to about 44, nearer to 0
    // than to 95, and 12 to about 48, nearer to 95. Each channel is tried alone, so swapped
    // weights would show.
    for (const auto& [value, level] : cases) {
        const auto v = static_cast<std::uint8_t>(value);
        EXPECT_EQ(cubeIndex(pc::Rgb{v, 0, 0}), 16 + 36 * level) << value;
        EXPECT_EQ(cubeIndex(pc::Rgb{0, v, 0}), 16 + 6 * level) << value;
        EXPECT_EQ(cubeIndex(pc::Rgb{0, 0, v}), 16 + level) << value;
    }
}

TEST(Colours, BiosOrderToAnsiNames)
{
    // BIOS numbers hold blue in bit 0 and red in bit 2, ANSI numbers the reverse. Those bits trade
    // places and bits 1 and 3 stay: 11 (1011) becomes 14 (1110).
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int k = 0; k < 16; ++k) EXPECT_EQ(ansiIndex(k), expected[k]) << k;
}

TEST(Colours, DirectValuesNeverSelectThePalette)
{
    EXPECT_EQ(directValue(pc::Rgb{63, 63, 63}), 0xFFFFFFu);
    EXPECT_EQ(directValue(pc::Rgb{42, 21, 0}), 0xAA5500u);
    // Direct-colour terminals commonly read values below 8 as palette numbers. Widened to eight
    // bits, black would be 0 and the faintest blue 4, so both must be raised.
    EXPECT_GE(directValue(pc::Rgb{0, 0, 0}), 8u);
    EXPECT_GE(directValue(pc::Rgb{0, 0, 1}), 8u);
}

struct LookCase {
    pc::Adapter adapter;
    std::uint8_t attribute;
    // The adapter's mode, not the cell's: it decides whether attribute bit 7 means blinking or a
    // bright background.
    bool blink;
    CellLook look;
};

// GoogleTest finds this by name and argument type to print a failing case. The attribute is cast
// because a uint8_t would print as a character.
void PrintTo(const LookCase& c, std::ostream* os)
{
    *os << pc::adapterName(c.adapter) << " attribute " << static_cast<int>(c.attribute);
}

class Looks : public ::testing::TestWithParam<LookCase> {};

TEST_P(Looks, OfAnAttribute)
{
    const auto& c = GetParam();
    pc::Video video(c.adapter);
    // lookOf gets only the frame, so the mode must be set before update carries it over.
    video.setBlink(c.blink);
    host::Frame frame;
    frame.update(video);
    EXPECT_EQ(lookOf(frame, c.attribute), c.look);
}

// 0x9E has foreground 14 and high nibble 9. In blink mode the cell blinks on background 1;
// otherwise the whole nibble is background 9. The monochrome rows expect only 0 or 7 as
// background, so 0x30 becomes 0 on 7.
INSTANTIATE_TEST_SUITE_P(Attributes, Looks,
                         ::testing::Values(LookCase{pc::Adapter::Vga, 0x1E, true, {14, 1, false, false}},
                                           LookCase{pc::Adapter::Vga, 0x9E, true, {14, 1, true, false}},
                                           LookCase{pc::Adapter::Vga, 0x9E, false, {14, 9, false, false}},
                                           LookCase{pc::Adapter::Mda, 0x07, true, {7, 0, false, false}},
                                           LookCase{pc::Adapter::Mda, 0x0F, true, {15, 0, false, false}},
                                           LookCase{pc::Adapter::Mda, 0x01, true, {7, 0, false, true}},
                                           LookCase{pc::Adapter::Mda, 0x70, true, {0, 7, false, false}},
                                           LookCase{pc::Adapter::Mda, 0x00, true, {0, 0, false, false}},
                                           LookCase{pc::Adapter::Mda, 0x87, true, {7, 0, true, false}},
                                           LookCase{pc::Adapter::VgaMono, 0x30, true, {0, 7, false, false}},
                                           LookCase{pc::Adapter::VgaMono, 0x08, true, {8, 0, false, false}},
                                           LookCase{pc::Adapter::EgaMono, 0x1B, true, {15, 7, false, false}}));

TEST(Colours, BlankCellsBorrowTheNearestForegroundOnTheirBackground)
{
    // A blank on black, then white text on blue with blanks around it, then
    // blanks on black again.
    CellLook looks[7] = {{0, 0}, {7, 1}, {15, 1}, {7, 1}, {14, 0}, {3, 0}, {5, 5}};
    // Cell 5 is on black like cell 0, but the blue cells between them keep it from lending, so
    // cell 0 falls back to 7. Cell 6, alone on background 5, does the same.
    const bool blank[7] = {true, true, false, true, true, false, true};
    shareBlankForegrounds(looks, blank, 7);
    EXPECT_EQ(looks[0].foreground, 7);   // nothing on its background shows a glyph nearby
    EXPECT_EQ(looks[1].foreground, 15);  // from the right
    EXPECT_EQ(looks[3].foreground, 15);  // from the left
    EXPECT_EQ(looks[4].foreground, 3);   // the next cell on black
    EXPECT_EQ(looks[6].foreground, 7);
    EXPECT_EQ(looks[2].foreground, 15);
    // Between two lenders on its background the one on the left lends,
    // with its blink.
    CellLook between[3] = {{15, 1, true}, {0, 1}, {9, 1}};
    const bool middle[3] = {false, true, false};
    shareBlankForegrounds(between, middle, 3);
    EXPECT_EQ(between[1].foreground, 15);
    EXPECT_TRUE(between[1].blink);
    EXPECT_TRUE(showsNoGlyph(' ', {7, 0}));
    EXPECT_TRUE(showsNoGlyph('x', {4, 4}));
    // An underline is visible even under a space, so this cell does show something.
    EXPECT_FALSE(showsNoGlyph(' ', {7, 0, false, true}));
    EXPECT_FALSE(showsNoGlyph('x', {7, 0}));
}

TEST(Glyphs, AsciiStandIns)
{
    const std::pair<int, char> cases[] = {{219, '#'}, {176, '#'}, {220, '#'}, {201, '+'}, {197, '+'}, {196, '-'},
                                          {205, '-'}, {179, '|'}, {186, '|'}, {24, '^'},  {25, 'v'},  {30, '^'},
                                          {31, 'v'},  {'x', 'x'}, {130, 'e'}, {0, ' '},   {255, ' '}};
    for (auto [code, standIn] : cases) EXPECT_EQ(asciiStandIn(static_cast<std::uint8_t>(code)), standIn) << code;
    // Every code needs a printable character, 32 to 126; a control character would disturb the
    // terminal.
    for (int code = 0; code < 256; ++code) {
        const char c = asciiStandIn(static_cast<std::uint8_t>(code));
        EXPECT_TRUE(c >= 32 && c < 127) << code;
    }
}

TEST(Glyphs, TypedCharactersInCodePage437)
{
    EXPECT_EQ(cp437FromUnicode(U'\u00E9'), 130);
    EXPECT_EQ(cp437FromUnicode(U'\u00DF'), 225);
    EXPECT_EQ(cp437FromUnicode(U'a'), 'a');
    EXPECT_FALSE(cp437FromUnicode(U'\u4E00'));
}

TEST(KeyTranslation, CursesKeys)
{
    // A BiosKey is a character, then a scan code. Common terminals number shifted function keys on
    // from F12, so KEY_F(13) is Shift-F1 with scan code 0x54 and KEY_F(25) is Ctrl-F1 with 0x5E.
    const std::pair<int, BiosKey> cases[] = {
        {KEY_UP, keys::Up},       {KEY_DOWN, keys::Down},
        {KEY_NPAGE, keys::PgDn},  {KEY_PPAGE, keys::PgUp},
        {KEY_HOME, keys::Home},   {KEY_END, keys::End},
        {KEY_IC, keys::Ins},      {KEY_DC, keys::Del},
        {KEY_F(1), keys::F1},     {KEY_F(10), {0, 0x44}},
        {KEY_F(11), {0, 0x85}},   {KEY_F(13), {0, 0x54}},
        {KEY_F(25), {0, 0x5E}},   {KEY_BACKSPACE, keys::Backspace},
        {KEY_ENTER, keys::Enter},
    };
    for (const auto& [code, key] : cases) EXPECT_EQ(biosKeyForCursesKey(code), key) << code;
    EXPECT_FALSE(biosKeyForCursesKey(KEY_MOUSE));
    EXPECT_TRUE(isPrintScreenKey(KEY_PRINT));
}

TEST(KeyTranslation, Characters)
{
    EXPECT_EQ(biosKeyForCharacter('j'), (BiosKey{'j', 0x24}));
    EXPECT_EQ(biosKeyForCharacter(13), keys::Enter);
    EXPECT_EQ(biosKeyForCharacter(127), keys::Backspace);
    EXPECT_EQ(biosKeyForCharacter(27), keys::Esc);
    // Ctrl-A arrives as 1 and keeps the scan code of the A key.
    EXPECT_EQ(biosKeyForCharacter(1), (BiosKey{1, 0x1E}));
    EXPECT_EQ(biosKeyForCharacter(U'\u00E9'), (BiosKey{130, 0}));
    EXPECT_FALSE(biosKeyForCharacter(U'\u4E00'));
    EXPECT_EQ(biosKeyForAlt('x'), (BiosKey{0, 0x2D}));
    EXPECT_FALSE(biosKeyForAlt('['));
    EXPECT_TRUE(isPrintScreenCharacter(16));
}

TEST(SizeNotice, SaysWhatIsNeededAndWhatThereIs)
{
    const auto lines = sizeNotice(80, 25, 70, 20);
    // Joining the lines makes the check independent of where the text wraps, and leaves the
    // trailing space in the expected text.
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(line.size(), 70u);
        joined += line + " ";
    }
    EXPECT_EQ(joined, "Het venster is te klein. Nodig: 80 x 25 tekens, nu: 70 x 20. Maak het venster groter. ");
    for (const auto& line : sizeNotice(80, 50, 12, 5)) EXPECT_LE(line.size(), 12u);
    joined.clear();
    // 50 rows do not fit in 40 but 25 would, so here the notice also offers R.
    for (const auto& line : sizeNotice(80, 50, 120, 40)) joined += line + " ";
    EXPECT_EQ(joined,
              "Het venster is te klein. Nodig: 80 x 50 tekens, nu: 120 x 40. Maak het venster groter of druk op R "
              "voor 25 regels. ");
}

}  // namespace
