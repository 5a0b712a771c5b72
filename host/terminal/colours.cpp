#include "host/terminal/colours.h"

#include <array>
#include <cstdlib>

#include "host/frame/monochrome.h"

namespace host::terminal {

namespace {

constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};

int nearestLevel(int value)
{
    int best = 0;
    for (int i = 1; i < 6; ++i) {
        if (std::abs(kCubeLevels[static_cast<std::size_t>(i)] - value) <
            std::abs(kCubeLevels[static_cast<std::size_t>(best)] - value))
            best = i;
    }
    return best;
}

}  // namespace

int eightBit(int sixBit) { return (sixBit & 63) * 255 / 63; }

CellLook lookOf(const Frame& frame, std::uint8_t attribute)
{
    CellLook look;
    if (frame.geometry().monochrome()) {
        const auto cell = monochromeCell(frame, attribute);
        return CellLook{cell.foreground, cell.background, cell.blinks, cell.underline};
    }
    look.blink = (attribute & 0x80) && frame.blink();
    look.foreground = attribute & 0x0F;
    look.background = (attribute >> 4) & (frame.blink() ? 0x07 : 0x0F);
    return look;
}

bool showsNoGlyph(std::uint8_t character, const CellLook& look)
{
    if (look.underline) return false;
    return character == 0 || character == ' ' || character == 255 || look.foreground == look.background;
}

void shareBlankForegrounds(CellLook* looks, const bool* blank, int count)
{
    // The nearest cell on the same background that shows a glyph lends its
    // foreground: the one on the left, else the one on the right.
    for (int i = 0; i < count; ++i) {
        if (!blank[i]) continue;
        const int background = looks[i].background;
        const CellLook* lender = nullptr;
        for (int j = i - 1; j >= 0 && looks[j].background == background && !lender; --j) {
            if (!blank[j]) lender = &looks[j];
        }
        for (int j = i + 1; j < count && looks[j].background == background && !lender; ++j) {
            if (!blank[j]) lender = &looks[j];
        }
        looks[i].foreground = lender ? lender->foreground : 7;
        looks[i].blink = lender && lender->blink;
    }
}

int cubeIndex(pc::Rgb colour)
{
    return 16 + 36 * nearestLevel(eightBit(colour.r)) + 6 * nearestLevel(eightBit(colour.g)) +
           nearestLevel(eightBit(colour.b));
}

int ansiIndex(int pcColour)
{
    static constexpr std::array<int, 8> kAnsi{0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[static_cast<std::size_t>(pcColour & 7)] + ((pcColour & 8) ? 8 : 0);
}

std::uint32_t directValue(pc::Rgb colour)
{
    const auto value =
        static_cast<std::uint32_t>(eightBit(colour.r) << 16 | eightBit(colour.g) << 8 | eightBit(colour.b));
    return value < 8 ? value | 0x000100 : value;
}

}  // namespace host::terminal
