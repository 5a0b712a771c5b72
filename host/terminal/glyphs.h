#pragma once
// Glyphs between code page 437 and the terminal: ASCII stand-ins for a
// terminal that cannot show them, and the code of a typed character.

#include <cstdint>

namespace host::terminal {

// What a terminal without the glyph shows instead: blocks as '#', corners
// and crossings as '+', lines as '-' and '|', arrows as '^', 'v', '<', '>',
// accented letters as their letter, anything else as '?'.
char asciiStandIn(std::uint8_t code);

}  // namespace host::terminal
