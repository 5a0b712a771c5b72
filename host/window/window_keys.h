#pragma once
// A key pressed in the window, as SDL names it (its key code in the reader's
// layout and the modifiers held), turned into what the PC makes of it: the
// BIOS codes of a US PC keyboard, the Print-Screen interrupt, or the
// window's own full-screen switch. Characters the layout types come as
// text instead and are turned into codes by host::pcKeyForCharacter.

#include <cstdint>
#include <optional>

#include "pc/keyboard.h"

namespace host::window {

struct KeyOutcome {
    enum class Kind { Key, PrintScreen, FullScreen };
    Kind kind = Kind::Key;
    pc::BiosKey key;
    // The key also types a character, which the PC must not get twice.
    bool typesText = false;
};

// `keycode` and `modifiers` are SDL_Keycode and SDL_Keymod values. Nothing
// for keys that only type characters, and for modifiers on their own.
std::optional<KeyOutcome> keyOutcome(std::int32_t keycode, std::uint16_t modifiers);

}  // namespace host::window
