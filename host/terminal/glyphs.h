#pragma once
// Glyphs between code page 437 and the terminal: ASCII stand-ins for a
// terminal that cannot show them, and the code of a typed character.

#include <cstdint>
#include <optional>

namespace host::terminal {

// What a terminal without the glyph shows instead: blocks as '#', corners
// and crossings as '+', lines as '-' and '|', arrows as '^', 'v', '<', '>',
// accented letters as their letter, anything else as '?'.
char asciiStandIn(std::uint8_t code);
// The code page 437 code of a character typed in the terminal, if it has one.
std::optional<std::uint8_t> cp437FromUnicode(char32_t character);

}  // namespace host::terminal
