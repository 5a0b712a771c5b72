#pragma once
// Code page 437 as the PC shows it: every code a glyph, the control codes
// as the PC's symbols, 0 and 255 as blanks.

#include <cstdint>
#include <optional>
#include <string>

#include "pc/bios_keys.h"

namespace host {

char32_t cp437ToUnicode(std::uint8_t code);
void appendUtf8(std::string& out, char32_t codePoint);
// The code that shows a character, if code page 437 has one.
std::optional<std::uint8_t> cp437FromUnicode(char32_t character);
// A typed character as the PC's keyboard gives it: ASCII with its key's
// scan code, others as their code page 437 code, if they have one.
std::optional<pc::BiosKey> pcKeyForCharacter(char32_t character);

}  // namespace host
