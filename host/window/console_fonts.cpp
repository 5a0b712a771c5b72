/*
 * Reads PSF1 files into memory and lays their glyphs out in code page 437 order, one Font per cell
 * height. The ConsoleFonts constructor calls readPsf for each file, which gets its bytes from
 * readGzip; it finds the 16-line glyphs by Unicode character, copies the others by code and then
 * replaces three of them. A file that cannot be used ends in unavailable, which throws, so a
 * finished ConsoleFonts has its three fonts filled and forHeight only picks one.
 */
#include "host/window/console_fonts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <zlib.h>

#include "host/frame/cp437.h"

namespace host::window {

namespace {

constexpr std::uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr std::uint8_t kPsf1Has512 = 0x01, kPsf1HasTable = 0x02;
constexpr std::uint16_t kTableSequence = 0xFFFE, kTableEnd = 0xFFFF;

[[noreturn]] void unavailable(const std::filesystem::path& file, const std::string& why)
{
    throw FontUnavailable("cannot read the font " + file.string() + " (" + why + "): install the package console-data");
}

std::vector<std::uint8_t> readGzip(const std::filesystem::path& file)
{
    gzFile in = gzopen(file.c_str(), "rb");
    // When errno was left at zero the message falls back to that of a missing file.
    if (!in) unavailable(file, std::strerror(errno ? errno : ENOENT));
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[16384];
    int got = 0;
    while ((got = gzread(in, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    // Kept aside so that the file is closed before unavailable throws.
    const bool failed = got < 0;
    gzclose(in);
    if (failed) unavailable(file, "not a readable gzip file");
    return bytes;
}

}  // namespace

// Glyphs lie one after another, zeroed at first: with 16 lines, code 41h starts at byte 65 * 16 =
// 1040.
Font::Font(int height)
    : height_(height),
      lines_(static_cast<std::size_t>(256 * height))
{
}

PsfFont readPsf(const std::filesystem::path& file)
{
    const auto bytes = readGzip(file);
    if (bytes.size() < 4 || bytes[0] != kPsf1Magic[0] || bytes[1] != kPsf1Magic[1])
        unavailable(file, "not a PSF1 font");
    const std::uint8_t mode = bytes[2];
    PsfFont font;
    font.height = bytes[3];
    const std::size_t count = mode & kPsf1Has512 ? 512 : 256;
    const std::size_t glyphBytes = static_cast<std::size_t>(font.height);
    std::size_t at = 4;
    // 256 glyphs of 16 lines need 4 + 4096 = 4100 bytes. With this checked, the loop below can
    // copy without looking at the size again.
    if (font.height == 0 || bytes.size() < at + count * glyphBytes) unavailable(file, "cut short");
    for (std::size_t g = 0; g < count; ++g, at += glyphBytes) {
        font.glyphs.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(at + glyphBytes));
    }
    // One entry per glyph even when the file has no table; they then stay empty.
    font.characters.resize(count);
    if (!(mode & kPsf1HasTable)) return font;
    // Per glyph: its characters, then sequences it also stands for (which
    // a single code page code never is), up to the end mark.
    for (std::size_t g = 0; g < count && at + 1 < bytes.size(); ++g) {
        bool inSequence = false;
        while (at + 1 < bytes.size()) {
            // Low byte first: 41h 00h is 0041h.
            const auto value = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
            at += 2;
            if (value == kTableEnd) break;
            // The flag is set before the test below, so the mark itself is not stored either:
            // 0041h FFFEh 0041h 030Ah FFFFh leaves just 0041h.
            if (value == kTableSequence) inSequence = true;
            if (!inSequence) font.characters[g].push_back(value);
        }
    }
    return font;
}

ConsoleFonts::ConsoleFonts(const std::filesystem::path& folder)
{
    // Code page 437 through the Unicode table: every code must be there.
    const auto unicode = readPsf(folder / "default8x16.psf.gz");
    sixteen_ = Font(unicode.height);
    for (int code = 0; code < 256; ++code) {
        const char32_t wanted = cp437ToUnicode(static_cast<std::uint8_t>(code));
        // The file's glyphs may be in another order than the codes, so each is looked up by its
        // character; the first glyph that lists it wins.
        const auto found = std::find_if(unicode.characters.begin(), unicode.characters.end(), [wanted](const auto& cs) {
            return std::find(cs.begin(), cs.end(), wanted) != cs.end();
        });
        if (found == unicode.characters.end())
            unavailable(folder / "default8x16.psf.gz", "no glyph for a PC character");
        const auto& glyph = unicode.glyphs[static_cast<std::size_t>(found - unicode.characters.begin())];
        std::copy(glyph.begin(), glyph.end(), sixteen_.glyph(static_cast<std::uint8_t>(code)));
    }

    // Code page 865 with the three glyphs where 437 differs, from 850.
    struct Patch {
        // The code to overwrite, and where its glyph lies in the 850 file: 9Bh takes the glyph at
        // BDh.
        std::uint8_t cp437, cp850;
    };
    static constexpr Patch kPatches[] = {{0x9B, 0xBD}, {0x9D, 0xBE}, {0xAF, 0xAF}};
    for (const auto& [font, name] : {std::pair{&fourteen_, "8x14"}, std::pair{&eight_, "8x8"}}) {
        const auto nordic = readPsf(folder / ("cp865-" + std::string(name) + ".psf.gz"));
        const auto western = readPsf(folder / ("cp850-" + std::string(name) + ".psf.gz"));
        *font = Font(nordic.height);
        for (int code = 0; code < 256; ++code) {
            const auto& glyph = nordic.glyphs[static_cast<std::size_t>(code)];
            std::copy(glyph.begin(), glyph.end(), font->glyph(static_cast<std::uint8_t>(code)));
        }
        for (const auto& patch : kPatches) {
            const auto& glyph = western.glyphs[patch.cp850];
            // If the two files differ in height, surplus lines are dropped and lines not covered
            // keep the 865 glyph's dots.
            std::copy_n(glyph.begin(), std::min<std::size_t>(glyph.size(), static_cast<std::size_t>(font->height())),
                        font->glyph(patch.cp437));
        }
    }
}

const Font& ConsoleFonts::forHeight(int height) const
{
    // Heights midway between two fonts go to the taller: 15 to the 16-line font, 11 to the 14-line
    // one.
    if (height >= 15) return sixteen_;
    if (height >= 11) return fourteen_;
    return eight_;
}

}  // namespace host::window
