#pragma once
// Terminal input, as ncurses decodes it, turned into the BIOS codes of a US
// PC keyboard.

#include <optional>

#include "pc/keyboard.h"

namespace host::terminal {

// A key ncurses reports by its KEY_ code: cursor and function keys.
std::optional<pc::BiosKey> biosKeyForCursesKey(int code);
// A typed character: ASCII with its key's scan code, control codes as Ctrl
// with a letter, DEL as Backspace, others as their code page 437 code.
std::optional<pc::BiosKey> biosKeyForCharacter(char32_t character);
// A character that came right after ESC: Alt with that letter or digit.
std::optional<pc::BiosKey> biosKeyForAlt(char32_t character);
// The keys that raise the PC's Print-Screen interrupt: the terminal's Print
// Screen key where it reports one, and Ctrl+P.
bool isPrintScreenKey(int code);
bool isPrintScreenCharacter(char32_t character);

}  // namespace host::terminal
