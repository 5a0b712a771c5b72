#include "host/terminal/glyphs.h"

#include <array>

#include "host/frame/cp437.h"

namespace host::terminal {

namespace {

// Box drawing 179 to 218: which are vertical lines, horizontal lines, or
// corners and crossings.
bool isVertical(std::uint8_t c) { return c == 179 || c == 186; }
bool isHorizontal(std::uint8_t c) { return c == 196 || c == 205; }

// Stand-ins for 128 to 175 and 224 to 254: letters where there is one.
constexpr std::array<char, 48> kHighLetters{
    'C', 'u', 'e', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'i', 'i', 'i', 'A', 'A',
    'E', 'a', 'A', 'o', 'o', 'o', 'u', 'u', 'y', 'O', 'U', 'c', 'L', 'Y', 'P', 'f',
    'a', 'i', 'o', 'u', 'n', 'N', 'a', 'o', '?', '+', '+', '?', '?', '!', '<', '>',
};
constexpr std::array<char, 31> kGreekAndMaths{
    'a', 'B', 'G', 'p', 'S', 's', 'u', 't', 'F', 'T', 'O', 'd', '?', 'f', 'e', '?',
    '=', '+', '>', '<', '|', '|', '/', '~', 'o', '.', '.', 'v', 'n', '2', '#',
};

}  // namespace

char asciiStandIn(std::uint8_t c)
{
    if (c >= 32 && c < 127) return static_cast<char>(c);
    switch (c) {
    case 0:
    case 255: return ' ';
    case 24:
    case 30: return '^';
    case 25:
    case 31: return 'v';
    case 26:
    case 16: return '>';
    case 27:
    case 17: return '<';
    case 18:
    case 23: return '|';
    case 29: return '-';
    case 22: return '-';
    case 7:
    case 9: return 'o';
    default: break;
    }
    if (c < 32 || c == 127) return '?';
    if (c < 176) return kHighLetters[c - 128];
    if (c <= 178 || (c >= 219 && c <= 223)) return '#';
    // Codes 179 to 218 get here: 196 gives '-', while 197 is in neither test and gives '+'.
    if (c < 224) return isVertical(c) ? '|' : isHorizontal(c) ? '-' : '+';
    // The switch has answered 255, so the index is at most 254 - 224 = 30, the last entry.
    return kGreekAndMaths[c - 224];
}

}  // namespace host::terminal
