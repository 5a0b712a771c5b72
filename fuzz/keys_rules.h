#pragma once
// The rules every host's key translation keeps, from the PC's keyboard: a
// printable ASCII character is its own ASCII code, any other character is
// the code page 437 code that shows it, and a key the PC gets is never
// empty.

#include <optional>

#include "pc/keyboard.h"

namespace fuzz {

void checkTypedCharacter(char32_t character, const std::optional<pc::BiosKey>& key);
void checkKey(const pc::BiosKey& key);

}  // namespace fuzz
