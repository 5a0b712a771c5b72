#pragma once
// The BIOS codes (ASCII code and scan code) of a US PC keyboard.

#include <cstdint>
#include <optional>

#include "pc/keyboard.h"

namespace pc::keys {

inline constexpr BiosKey Esc{27, 0x01};
inline constexpr BiosKey Backspace{8, 0x0E};
inline constexpr BiosKey Tab{9, 0x0F};
inline constexpr BiosKey Enter{13, 0x1C};
inline constexpr BiosKey Space{' ', 0x39};
inline constexpr BiosKey Home{0, 0x47};
inline constexpr BiosKey Up{0, 0x48};
inline constexpr BiosKey PgUp{0, 0x49};
inline constexpr BiosKey Left{0, 0x4B};
inline constexpr BiosKey Right{0, 0x4D};
inline constexpr BiosKey End{0, 0x4F};
inline constexpr BiosKey Down{0, 0x50};
inline constexpr BiosKey PgDn{0, 0x51};
inline constexpr BiosKey Ins{0, 0x52};
inline constexpr BiosKey Del{0, 0x53};
inline constexpr BiosKey F1{0, 0x3B};
// Keypad 5 with NumLock off.
inline constexpr BiosKey Centre{0, 0x4C};

// F1 to F12.
BiosKey function(int n);

// Shift, Ctrl or Alt held with a key. Where more than one is held the BIOS
// takes Alt first, then Ctrl, then Shift.
enum class Held { None, Shift, Ctrl, Alt };
Held heldOf(bool shift, bool ctrl, bool alt);
// The code of a function key, cursor key, Tab, Backspace or Enter with
// `held`, from its plain code. A combination the keyboard gives no code of
// its own, such as Shift with a cursor key, keeps the plain code.
BiosKey with(Held held, BiosKey plain);
// A character typed on the keyboard, with the scan code of its key. Codes
// above 127 have none (they are typed with Alt and the keypad).
BiosKey character(char c);
// Ctrl with a letter: codes 1 to 26.
BiosKey ctrl(char letter);
// Alt with a letter or digit: no ASCII code, the key's scan code.
BiosKey alt(char c);

}  // namespace pc::keys
