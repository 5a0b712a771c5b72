/*
 * Turns one SDL key press into a BIOS code, a Print Screen or a full-screen switch by going
 * through fixed tables and key ranges. The special combinations are settled first, then the
 * cursor, function and keypad lookups run in turn, and the first that knows the key decides.
 * Letters and digits come last and count only with Alt or Ctrl. An empty result leaves the key to
 * SDL's text input, while typesText marks a code whose character may arrive there as well. Nothing
 * is kept between calls.
 */
#include "host/window/window_keys.h"

#include <SDL.h>

#include "pc/bios_keys.h"

namespace host::window {

namespace {

struct CursorKey {
    SDL_Keycode keycode;
    pc::BiosKey plain;
};

// The cursor block and its twins on the keypad, NumLock off.
constexpr CursorKey kCursorKeys[] = {
    {SDLK_HOME, pc::keys::Home},  {SDLK_UP, pc::keys::Up},         {SDLK_PAGEUP, pc::keys::PgUp},
    {SDLK_LEFT, pc::keys::Left},  {SDLK_RIGHT, pc::keys::Right},   {SDLK_END, pc::keys::End},
    {SDLK_DOWN, pc::keys::Down},  {SDLK_PAGEDOWN, pc::keys::PgDn}, {SDLK_INSERT, pc::keys::Ins},
    {SDLK_DELETE, pc::keys::Del},
};

// One keypad key in both its roles. A cursorKey of 0 means it has no twin in the cursor block, and
// any other value must also stand in kCursorKeys, since keypadKey uses that lookup's result
// unchecked.
struct KeypadKey {
    SDL_Keycode keycode;
    SDL_Keycode cursorKey;  // what it is with NumLock off
    char digit;
    int scan;
};

constexpr KeypadKey kKeypad[] = {
    {SDLK_KP_7, SDLK_HOME, '7', 0x47},
    {SDLK_KP_8, SDLK_UP, '8', 0x48},
    {SDLK_KP_9, SDLK_PAGEUP, '9', 0x49},
    {SDLK_KP_4, SDLK_LEFT, '4', 0x4B},
    {SDLK_KP_5, 0, '5', 0x4C},
    {SDLK_KP_6, SDLK_RIGHT, '6', 0x4D},
    {SDLK_KP_1, SDLK_END, '1', 0x4F},
    {SDLK_KP_2, SDLK_DOWN, '2', 0x50},
    {SDLK_KP_3, SDLK_PAGEDOWN, '3', 0x51},
    {SDLK_KP_0, SDLK_INSERT, '0', 0x52},
    {SDLK_KP_PERIOD, SDLK_DELETE, '.', 0x53},
};

struct KeypadSign {
    SDL_Keycode keycode;
    char sign;
    int scan;
};

constexpr KeypadSign kKeypadSigns[] = {
    {SDLK_KP_DIVIDE, '/', 0x35}, {SDLK_KP_MULTIPLY, '*', 0x37}, {SDLK_KP_MINUS, '-', 0x4A}, {SDLK_KP_PLUS, '+', 0x4E}};

KeyOutcome key(pc::BiosKey code, bool typesText = false) { return KeyOutcome{KeyOutcome::Kind::Key, code, typesText}; }

// With Shift a cursor key keeps its plain code.
std::optional<KeyOutcome> cursorKey(SDL_Keycode keycode, pc::keys::Held held)
{
    for (const auto& k : kCursorKeys) {
        if (k.keycode == keycode) return key(pc::keys::with(held, k.plain));
    }
    return std::nullopt;
}

// The offset from the first key of each range gives the number: F3 becomes function(3) and F12
// becomes function(11 + 1).
std::optional<KeyOutcome> functionKey(SDL_Keycode keycode, pc::keys::Held held)
{
    if (keycode >= SDLK_F1 && keycode <= SDLK_F10)
        return key(pc::keys::with(held, pc::keys::function(keycode - SDLK_F1 + 1)));
    if (keycode == SDLK_F11 || keycode == SDLK_F12)
        return key(pc::keys::with(held, pc::keys::function(keycode - SDLK_F11 + 11)));
    return std::nullopt;
}

std::optional<KeyOutcome> keypadKey(SDL_Keycode keycode, bool numLock, bool shift, pc::keys::Held held)
{
    // With NumLock on, 7 alone gives '7' with scan code 0x47, and Shift+7 gives Home. Ctrl or Alt
    // leads to the cursor code whatever NumLock says.
    for (const auto& k : kKeypad) {
        if (k.keycode != keycode) continue;
        // Shift turns NumLock round for the moment, as on the PC.
        if (numLock != shift && (held == pc::keys::Held::None || held == pc::keys::Held::Shift))
            return key(pc::BiosKey{static_cast<std::uint8_t>(k.digit), static_cast<std::uint8_t>(k.scan)}, true);
        if (k.cursorKey == 0) return key(pc::keys::Centre, numLock);
        auto outcome = cursorKey(k.cursorKey, held);
        // Replaces the false set by cursorKey: with NumLock on, the press may also come as a digit
        // in SDL's text input.
        outcome->typesText = numLock;
        return outcome;
    }
    for (const auto& k : kKeypadSigns) {
        if (k.keycode == keycode)
            return key(pc::BiosKey{static_cast<std::uint8_t>(k.sign), static_cast<std::uint8_t>(k.scan)}, true);
    }
    return std::nullopt;
}

}  // namespace

std::optional<KeyOutcome> keyOutcome(std::int32_t keycode, std::uint16_t modifiers)
{
    const bool shift = modifiers & KMOD_SHIFT;
    const bool ctrl = modifiers & KMOD_CTRL;
    // The right Alt is AltGr on many layouts: it types characters.
    const bool alt = modifiers & KMOD_LALT;
    const bool numLock = modifiers & KMOD_NUM;

    // Tested before the letters below, or Ctrl+P would come out as an ordinary control code. With
    // left Alt held too, P goes on to the Alt codes.
    if (keycode == SDLK_PRINTSCREEN || (ctrl && !alt && keycode == SDLK_p)) {
        return KeyOutcome{KeyOutcome::Kind::PrintScreen, {}, false};
    }
    const auto held = pc::keys::heldOf(shift, ctrl, alt);
    switch (keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // Ctrl or Shift held as well makes no difference here.
        if (alt) return KeyOutcome{KeyOutcome::Kind::FullScreen, {}, false};
        return key(pc::keys::with(held, pc::keys::Enter));
    case SDLK_ESCAPE: return key(pc::keys::Esc);
    case SDLK_BACKSPACE: return key(pc::keys::with(held, pc::keys::Backspace));
    case SDLK_TAB: return key(pc::keys::with(held, pc::keys::Tab));
    default: break;
    }
    if (auto outcome = cursorKey(keycode, held)) return outcome;
    if (auto outcome = functionKey(keycode, held)) return outcome;
    if (auto outcome = keypadKey(keycode, numLock, shift, held)) return outcome;

    // SDL's key codes for these keys are their ASCII characters, lower case for letters even with
    // Shift held, so the casts to char below lose nothing.
    const bool letter = keycode >= SDLK_a && keycode <= SDLK_z;
    const bool digit = keycode >= SDLK_0 && keycode <= SDLK_9;
    // Alt is asked before Ctrl, so a letter with both held gets its Alt code.
    if (alt && (letter || digit)) return key(pc::keys::alt(static_cast<char>(keycode)), true);
    if (ctrl && letter) return key(pc::keys::ctrl(static_cast<char>(keycode)), true);
    return std::nullopt;
}

}  // namespace host::window
