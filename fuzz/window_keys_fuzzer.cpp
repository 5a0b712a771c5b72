// The window's key translation: SDL key codes with modifiers, and typed
// characters, each 6 bytes (keycode, modifiers) or 4 (a character). Rules:
// a typed character as every host types it (keys_rules.h); a key the PC
// gets is never empty; a key that also types text gives the PC its text
// once, as a typed character of its own.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "check.h"
#include "host/frame/cp437.h"
#include "host/window/window_keys.h"
#include "keys_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    while (size >= 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, data, 4);
        if (size >= 6 && (data[0] & 1)) {
            std::uint16_t modifiers = 0;
            std::memcpy(&modifiers, data + 4, 2);
            const auto outcome = host::window::keyOutcome(static_cast<std::int32_t>(word >> 1), modifiers);
            if (outcome && outcome->kind == host::window::KeyOutcome::Kind::Key) fuzz::checkKey(outcome->key);
            data += 6;
            size -= 6;
        } else {
            const char32_t character = (word >> 1) % 0x110000;
            fuzz::checkTypedCharacter(character, host::pcKeyForCharacter(character));
            data += 4;
            size -= 4;
        }
    }
    return 0;
}
