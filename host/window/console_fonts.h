#pragma once
// The PC's character fonts, read at start-up from Debian's console-data:
// code page 437 in 16, 14 and 8 scan lines. The 16-line font is found
// through its Unicode table; the 14- and 8-line ones are code page 865,
// which differs from 437 only at 9Bh, 9Dh and AFh, and take those three
// glyphs from code page 850 of the same height.

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/loop/lifecycle.h"
#include "pc/console.h"

namespace host::window {

inline const std::filesystem::path kConsoleFonts = "/usr/share/consolefonts";

// A font file is missing or unreadable; the message names the package.
class FontUnavailable : public DisplayUnavailable {
public:
    using DisplayUnavailable::DisplayUnavailable;
};

// One glyph per code, a byte per scan line, the leftmost dot in bit 7.
class Font {
public:
    Font() = default;
    explicit Font(int height);
    int height() const { return height_; }
    const std::uint8_t* glyph(std::uint8_t code) const { return &lines_[static_cast<std::size_t>(code * height_)]; }
    std::uint8_t* glyph(std::uint8_t code) { return &lines_[static_cast<std::size_t>(code * height_)]; }

private:
    int height_ = 0;
    std::vector<std::uint8_t> lines_;
};

// A PC Screen Font (version 1) as the console's fonts are kept: its glyphs,
// and for each glyph the Unicode characters it shows, if the file says.
struct PsfFont {
    int height = 0;
    std::vector<std::vector<std::uint8_t>> glyphs;
    std::vector<std::vector<char32_t>> characters;
};

// Reads a gzipped (or plain) PSF1 file; throws FontUnavailable.
PsfFont readPsf(const std::filesystem::path& file);

class ConsoleFonts {
public:
    // Reads the fonts from `folder`; throws FontUnavailable.
    explicit ConsoleFonts(const std::filesystem::path& folder = kConsoleFonts);
    // The font for a character height: 16, 14 or 8 lines; others get the
    // nearest of those.
    const Font& forHeight(int height) const;

private:
    Font sixteen_, fourteen_, eight_;
};

}  // namespace host::window
