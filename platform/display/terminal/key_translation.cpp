#include "platform/display/terminal/key_translation.h"

#include <curses.h>

#include "platform/bios_keys.h"
#include "platform/display/terminal/glyphs.h"

namespace pc::terminal {

namespace {

constexpr char32_t kCtrlP = 16;

BiosKey extended(int scan) { return BiosKey{0, static_cast<std::uint8_t>(scan)}; }

// ncurses numbers shifted function keys from F13 and Ctrl ones from F25.
std::optional<BiosKey> functionKey(int n)
{
    if (n >= 1 && n <= 12) return keys::function(n);
    if (n >= 13 && n <= 22) return extended(0x54 + n - 13);  // Shift+F1 to F10
    if (n == 23 || n == 24) return extended(0x87 + n - 23);  // Shift+F11, F12
    if (n >= 25 && n <= 34) return extended(0x5E + n - 25);  // Ctrl+F1 to F10
    if (n == 35 || n == 36) return extended(0x89 + n - 35);  // Ctrl+F11, F12
    return std::nullopt;
}

}  // namespace

std::optional<BiosKey> biosKeyForCursesKey(int code)
{
    switch (code) {
    case KEY_UP: return keys::Up;
    case KEY_DOWN: return keys::Down;
    case KEY_LEFT: return keys::Left;
    case KEY_RIGHT: return keys::Right;
    case KEY_HOME:
    case KEY_A1: return keys::Home;
    case KEY_END:
    case KEY_C1: return keys::End;
    case KEY_PPAGE:
    case KEY_A3: return keys::PgUp;
    case KEY_NPAGE:
    case KEY_C3: return keys::PgDn;
    case KEY_IC: return keys::Ins;
    case KEY_DC: return keys::Del;
    case KEY_B2: return extended(0x4C);
    case KEY_BACKSPACE: return keys::Backspace;
    case KEY_ENTER: return keys::Enter;
    case KEY_BTAB: return extended(0x0F);
    default: break;
    }
    if (code >= KEY_F(1) && code <= KEY_F(36)) return functionKey(code - KEY_F0);
    return std::nullopt;
}

std::optional<BiosKey> biosKeyForCharacter(char32_t c)
{
    switch (c) {
    case 8:
    case 127: return keys::Backspace;
    case 9: return keys::Tab;
    case 10: return BiosKey{10, 0x1C};  // Ctrl+Enter
    case 13: return keys::Enter;
    case 27: return keys::Esc;
    default: break;
    }
    if (c >= 1 && c <= 26) return keys::ctrl(static_cast<char>('a' + c - 1));
    if (c < 32) return std::nullopt;
    if (c < 127) return keys::character(static_cast<char>(c));
    if (const auto code = cp437FromUnicode(c)) return BiosKey{*code, 0};
    return std::nullopt;
}

std::optional<BiosKey> biosKeyForAlt(char32_t c)
{
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit) return std::nullopt;
    return keys::alt(static_cast<char>(c));
}

bool isPrintScreenKey(int code) { return code == KEY_PRINT; }

bool isPrintScreenCharacter(char32_t c) { return c == kCtrlP; }

}  // namespace pc::terminal
