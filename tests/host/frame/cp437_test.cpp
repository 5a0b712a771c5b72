/*
 * Tests the code page 437 table and the UTF-8 encoder used for the display. Chosen codes are
 * compared with the glyphs they must show, then a sweep over the codes between 0 and 255 checks
 * that no two share a glyph.
 */
#include "host/frame/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct GlyphCase {
    std::uint8_t code;
    char32_t glyph;
};

// googletest prints a failing parameter through this; the cast shows the code as a number and not
// as a character.
void PrintTo(const GlyphCase& c, std::ostream* os) { *os << "code " << static_cast<int>(c.code); }

class Cp437 : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437, ShowsThePcGlyph) { EXPECT_EQ(host::cp437ToUnicode(GetParam().code), GetParam().glyph); }

INSTANTIATE_TEST_SUITE_P(Glyphs, Cp437,
                         ::testing::Values(GlyphCase{0, U' '}, GlyphCase{1, U'\u263A'}, GlyphCase{7, U'\u2022'},
                                           GlyphCase{13, U'\u266A'}, GlyphCase{24, U'\u2191'}, GlyphCase{25, U'\u2193'},
                                           GlyphCase{27, U'\u2190'}, GlyphCase{'A', U'A'}, GlyphCase{127, U'\u2302'},
                                           GlyphCase{130, U'\u00E9'}, GlyphCase{176, U'\u2591'},
                                           GlyphCase{179, U'\u2502'}, GlyphCase{186, U'\u2551'},
                                           GlyphCase{196, U'\u2500'}, GlyphCase{201, U'\u2554'},
                                           GlyphCase{219, U'\u2588'}, GlyphCase{220, U'\u2584'},
                                           GlyphCase{221, U'\u258C'}, GlyphCase{222, U'\u2590'},
                                           GlyphCase{223, U'\u2580'}, GlyphCase{225, U'\u00DF'},
                                           GlyphCase{254, U'\u25A0'}, GlyphCase{255, U' '}));

TEST(Cp437, EveryOtherCodeHasAGlyphOfItsOwn)
{
    std::set<char32_t> glyphs;
    for (int code = 1; code < 255; ++code) {
        const auto glyph = host::cp437ToUnicode(static_cast<std::uint8_t>(code));
        // Space is the one code in this range that may look blank.
        if (code != ' ') {
            EXPECT_NE(glyph, U' ') << code;
        }
        EXPECT_GE(glyph, U' ') << code;
        glyphs.insert(glyph);
    }
    // 254 codes giving 254 different glyphs means there are no duplicates.
    EXPECT_EQ(glyphs.size(), 254u);
}

TEST(Utf8, EncodesEachLength)
{
    std::string out;
    // One character for each encoded length: 1, 2, 3 and 4 bytes, 10 in all.
    for (char32_t c : {U'A', U'\u00E9', U'\u2588', U'\U0001F600'}) host::appendUtf8(out, c);
    EXPECT_EQ(out, "A\xC3\xA9\xE2\x96\x88\xF0\x9F\x98\x80");
}

}  // namespace
