#pragma once
// Code page 437 as the PC shows it: every code a glyph, the control codes
// as the PC's symbols, 0 and 255 as blanks.

#include <cstdint>
#include <string>

namespace host {

char32_t cp437ToUnicode(std::uint8_t code);
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace host
