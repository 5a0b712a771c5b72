#pragma once
// The viewer's key codes, as INGEDRUKTETOETS returns them: the character
// code of an ordinary key, minus the scan code of an extended key.

#include <string>

#include "tavodoc/shell/constants.h"

namespace tavodoc::toets {

inline constexpr Integer BACKSPACE = 8, ENTER = 13, ESC = 27;
inline constexpr Integer UP = -72, DOWN = -80, LEFT = -75, RIGHT = -77;
inline constexpr Integer PGUP = -73, PGDN = -81, HOME = -71, END = -79;

// The code of a key string as INKEY$ gives it; 0 for no key.
inline Integer codeOf(const std::string& key)
{
    if (key.size() == 1) return static_cast<unsigned char>(key[0]);
    if (key.size() == 2) return static_cast<Integer>(-static_cast<unsigned char>(key[1]));
    return 0;
}

// The key string INKEY$ gives for a code.
inline std::string keyString(Integer code)
{
    if (code < 0) return std::string{'\0', static_cast<char>(-code)};
    return std::string(1, static_cast<char>(code));
}

}  // namespace tavodoc::toets
