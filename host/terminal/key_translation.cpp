/*
 * Maps three kinds of ncurses input to PC keys: key codes, plain characters, and the character
 * that follows an ESC. Each lookup keeps no state and returns nothing for input it has no PC key
 * for, which lets the caller drop it or try another reading. The Print Screen tests stand apart
 * and must be asked first, since Ctrl+P would otherwise come out as an ordinary control key.
 */
#include "host/terminal/key_translation.h"

#include <curses.h>

#include "host/frame/cp437.h"
#include "pc/bios_keys.h"

namespace host::terminal {

namespace {

constexpr char32_t kCtrlP = 16;

// ncurses numbers shifted function keys from F13 and Ctrl ones from F25.
std::optional<pc::BiosKey> functionKey(int n)
{
    using pc::keys::Held;
    if (n >= 1 && n <= 12) return pc::keys::function(n);
    // 13 gives Shift with F1, since 13 - 12 = 1, and 25 gives Ctrl with F1.
    if (n >= 13 && n <= 24) return pc::keys::with(Held::Shift, pc::keys::function(n - 12));
    if (n >= 25 && n <= 36) return pc::keys::with(Held::Ctrl, pc::keys::function(n - 24));
    return std::nullopt;
}

}  // namespace

std::optional<pc::BiosKey> biosKeyForCursesKey(int code)
{
    switch (code) {
    case KEY_UP: return pc::keys::Up;
    case KEY_DOWN: return pc::keys::Down;
    case KEY_LEFT: return pc::keys::Left;
    case KEY_RIGHT: return pc::keys::Right;
    case KEY_HOME:
    case KEY_A1: return pc::keys::Home;
    case KEY_END:
    case KEY_C1: return pc::keys::End;
    case KEY_PPAGE:
    case KEY_A3: return pc::keys::PgUp;
    case KEY_NPAGE:
    case KEY_C3: return pc::keys::PgDn;
    case KEY_IC: return pc::keys::Ins;
    case KEY_DC: return pc::keys::Del;
    case KEY_B2: return pc::keys::Centre;
    case KEY_BACKSPACE: return pc::keys::Backspace;
    case KEY_ENTER: return pc::keys::Enter;
    case KEY_BTAB: return pc::keys::with(pc::keys::Held::Shift, pc::keys::Tab);
    default: break;
    }
    if (code >= KEY_F(1) && code <= KEY_F(36)) return functionKey(code - KEY_F0);
    return std::nullopt;
}

std::optional<pc::BiosKey> biosKeyForCharacter(char32_t c)
{
    // These must be caught before the Ctrl range below, where 8, 9, 10 and 13 would become Ctrl
    // with H, I, J and M.
    switch (c) {
    case 8:
    case 127: return pc::keys::Backspace;
    case 9: return pc::keys::Tab;
    case 10: return pc::keys::with(pc::keys::Held::Ctrl, pc::keys::Enter);
    case 13: return pc::keys::Enter;
    case 27: return pc::keys::Esc;
    default: break;
    }
    if (c >= 1 && c <= 26) return pc::keys::ctrl(static_cast<char>('a' + c - 1));
    // Left here are 0 and 28 to 31.
    if (c < 32) return std::nullopt;
    return pcKeyForCharacter(c);
}

std::optional<pc::BiosKey> biosKeyForAlt(char32_t c)
{
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit) return std::nullopt;
    return pc::keys::alt(static_cast<char>(c));
}

bool isPrintScreenKey(int code) { return code == KEY_PRINT; }

bool isPrintScreenCharacter(char32_t c) { return c == kCtrlP; }

}  // namespace host::terminal
