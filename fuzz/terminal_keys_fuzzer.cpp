// The terminal's key translation, as ncurses hands keys over: KEY_ codes,
// characters, and characters after ESC, 4 bytes each with the kind in the
// low bits. Rules: a typed character as every host types it
// (keys_rules.h), a control code as Ctrl with its letter (its own ASCII
// code), DEL as Backspace; ESC then a letter or digit is Alt with it,
// without ASCII and the same for either case; a key the PC gets is never
// empty.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "check.h"
#include "host/terminal/key_translation.h"
#include "keys_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (; size >= 4; data += 4, size -= 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, data, 4);
        const char32_t character = (word >> 2) % 0x110000;
        switch (word & 3) {
        case 0: {
            const auto key = host::terminal::biosKeyForCursesKey(static_cast<int>(word >> 2) % 0x400);
            if (key) fuzz::checkKey(*key);
            break;
        }
        case 1: {
            const auto key = host::terminal::biosKeyForCharacter(character);
            fuzz::checkTypedCharacter(character, key);
            if (character >= 1 && character <= 26 && character != 8 && character != 9 && character != 10 &&
                character != 13) {
                fuzz::require(key && key->ascii == character, "a control code is Ctrl with its letter");
            }
            if (character == 0x7f) fuzz::require(key && key->ascii == 8 && key->scan == 0x0e, "DEL is Backspace");
            break;
        }
        default: {
            const auto key = host::terminal::biosKeyForAlt(character);
            const bool letter = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
            if (letter || (character >= '0' && character <= '9')) {
                fuzz::require(key && key->ascii == 0 && key->scan != 0, "ESC then a letter or digit is Alt with it");
                if (letter) {
                    const auto other = host::terminal::biosKeyForAlt(character ^ 0x20);
                    fuzz::require(other == key, "Alt with a letter is the same in either case");
                }
            }
            break;
        }
        }
    }
    return 0;
}
