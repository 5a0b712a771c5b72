#include "host/terminal/colours.h"

#include <array>

#include "host/frame/monochrome.h"

namespace host::terminal {

namespace {

constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};

constexpr int nearestLevel(int value)
{
    int best = 0;
    for (int i = 1; i < 6; ++i) {
        const int distance = kCubeLevels[static_cast<std::size_t>(i)] - value;
        const int bestDistance = kCubeLevels[static_cast<std::size_t>(best)] - value;
        if ((distance < 0 ? -distance : distance) < (bestDistance < 0 ? -bestDistance : bestDistance)) best = i;
    }
    return best;
}

// Every frame asks for every cell's colours: the cube level of each of the
// 64 values a DAC channel holds, worked out once.
constexpr std::array<int, 64> kLevelOfSixBit = [] {
    std::array<int, 64> levels{};
    for (int value = 0; value < 64; ++value) levels[static_cast<std::size_t>(value)] = nearestLevel(value * 255 / 63);
    return levels;
}();

int levelOf(int sixBit) { return kLevelOfSixBit[static_cast<std::size_t>(sixBit & 63)]; }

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
    // foreground: the one on the left, else the one on the right. Lenders
    // show glyphs and keep their looks, so a pass from the right and then
    // one from the left, which has the last word, give each blank its own.
    const auto lend = [&](int from, int to) {
        looks[to].foreground = from >= 0 ? looks[from].foreground : 7;
        looks[to].blink = from >= 0 && looks[from].blink;
    };
    for (int i = count - 1, right = -1; i >= 0; --i) {
        if (i < count - 1 && looks[i].background != looks[i + 1].background) right = -1;
        if (blank[i]) {
            lend(right, i);
        } else {
            right = i;
        }
    }
    for (int i = 0, left = -1; i < count; ++i) {
        if (i > 0 && looks[i].background != looks[i - 1].background) left = -1;
        if (!blank[i]) {
            left = i;
        } else if (left >= 0) {
            lend(left, i);
        }
    }
}

int cubeIndex(pc::Rgb colour) { return 16 + 36 * levelOf(colour.r) + 6 * levelOf(colour.g) + levelOf(colour.b); }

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
