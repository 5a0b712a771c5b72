/*
 * Holds the fonts ConsoleFonts puts together against the PSF files they are drawn from, which the
 * tests read again with readPsf. The 16-line font is checked through the file's Unicode lists, the
 * 14- and 8-line fonts code by code against two code pages. Both need the font files present in
 * kConsoleFonts; the last test uses a temporary folder instead, to see how a missing or unreadable
 * file is reported.
 */
#include "host/window/console_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "harness/machine_fixture.h"

namespace {

using host::window::ConsoleFonts;
using host::window::kConsoleFonts;
using host::window::readPsf;

// A glyph is a bare pointer to one byte a line, so its length has to come from the font's height.
std::vector<std::uint8_t> glyphOf(const host::window::Font& font, std::uint8_t code)
{
    return {font.glyph(code), font.glyph(code) + font.height()};
}

TEST(ConsoleFonts, SixteenLinesThroughTheUnicodeTable)
{
    const ConsoleFonts fonts;
    const auto file = readPsf(kConsoleFonts / "default8x16.psf.gz");
    ASSERT_EQ(fonts.forHeight(16).height(), 16);
    // The smiling face is U+263A, the full block U+2588, the section sign
    // at 15h U+00A7.
    for (const auto& [code, character] :
         {std::pair<int, char32_t>{1, 0x263A}, {0xDB, 0x2588}, {0x15, 0xA7}, {'A', 'A'}}) {
        // `characters` and `glyphs` run in parallel: the place of the entry listing the character
        // is the place of its glyph.
        const auto found =
            std::find_if(file.characters.begin(), file.characters.end(),
                         [c = character](const auto& cs) { return std::find(cs.begin(), cs.end(), c) != cs.end(); });
        ASSERT_NE(found, file.characters.end());
        EXPECT_EQ(glyphOf(fonts.forHeight(16), static_cast<std::uint8_t>(code)),
                  file.glyphs[static_cast<std::size_t>(found - file.characters.begin())]);
    }
    // Needs no lookup in the file: a full block has every dot set, 16 lines of FF.
    EXPECT_EQ(glyphOf(fonts.forHeight(16), 0xDB), std::vector<std::uint8_t>(16, 0xFF));
}

TEST(ConsoleFonts, FourteenAndEightLinesAreCodePage865WithThreeSignsOf850)
{
    const ConsoleFonts fonts;
    for (const auto& [height, name] : {std::pair{14, "8x14"}, std::pair{8, "8x8"}}) {
        SCOPED_TRACE(name);
        const auto nordic = readPsf(kConsoleFonts / ("cp865-" + std::string(name) + ".psf.gz"));
        const auto western = readPsf(kConsoleFonts / ("cp850-" + std::string(name) + ".psf.gz"));
        const auto& font = fonts.forHeight(height);
        ASSERT_EQ(font.height(), height);
        for (int code = 0; code < 256; ++code) {
            // The replacements may sit at another code in page 850: 9Bh takes the glyph at BDh and
            // 9Dh the one at BEh, while AFh keeps its place.
            const auto wanted = code == 0x9B   ? western.glyphs[0xBD]
                                : code == 0x9D ? western.glyphs[0xBE]
                                : code == 0xAF ? western.glyphs[0xAF]
                                               : nordic.glyphs[static_cast<std::size_t>(code)];
            EXPECT_EQ(glyphOf(font, static_cast<std::uint8_t>(code)), wanted) << code;
        }
        // If the two glyphs were alike, the loop would pass without any replacement.
        EXPECT_NE(nordic.glyphs[0x9B], western.glyphs[0xBD]);  // ø is not ¢
    }
}

TEST(ConsoleFonts, AMissingFontNamesThePackage)
{
    testing_pc::TempDir dir;
    try {
        ConsoleFonts fonts(dir.path());
        FAIL() << "read fonts from an empty folder";
    } catch (const host::window::FontUnavailable& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("default8x16.psf.gz"), std::string::npos) << message;
        EXPECT_NE(message.find("console-data"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
    // Now the file exists but cannot be read as a font, which must raise the same exception.
    dir.write("default8x16.psf.gz", "not a font");
    EXPECT_THROW(ConsoleFonts(dir.path()), host::window::FontUnavailable);
}

}  // namespace
