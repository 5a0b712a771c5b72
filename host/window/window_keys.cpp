#include "host/window/window_keys.h"

#include <SDL.h>

#include "host/frame/cp437.h"
#include "pc/bios_keys.h"

namespace host::window {

namespace {

pc::BiosKey extended(int scan) { return pc::BiosKey{0, static_cast<std::uint8_t>(scan)}; }

struct ShiftedScans {
    SDL_Keycode keycode;
    int plain, ctrl, alt;
};

// The cursor block and its twins on the keypad, NumLock off.
constexpr ShiftedScans kCursorKeys[] = {
    {SDLK_HOME, 0x47, 0x77, 0x97},   {SDLK_UP, 0x48, 0x8D, 0x98},       {SDLK_PAGEUP, 0x49, 0x84, 0x99},
    {SDLK_LEFT, 0x4B, 0x73, 0x9B},   {SDLK_RIGHT, 0x4D, 0x74, 0x9D},    {SDLK_END, 0x4F, 0x75, 0x9F},
    {SDLK_DOWN, 0x50, 0x91, 0xA0},   {SDLK_PAGEDOWN, 0x51, 0x76, 0xA1}, {SDLK_INSERT, 0x52, 0x92, 0xA2},
    {SDLK_DELETE, 0x53, 0x93, 0xA3},
};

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

std::optional<KeyOutcome> cursorKey(SDL_Keycode keycode, bool ctrl, bool alt)
{
    for (const auto& k : kCursorKeys) {
        if (k.keycode == keycode) return key(extended(alt ? k.alt : ctrl ? k.ctrl : k.plain));
    }
    return std::nullopt;
}

// F1 to F10 and F11, F12 with Shift, Ctrl or Alt.
std::optional<KeyOutcome> functionKey(SDL_Keycode keycode, bool shift, bool ctrl, bool alt)
{
    if (keycode >= SDLK_F1 && keycode <= SDLK_F10) {
        const int n = keycode - SDLK_F1;
        return key(extended((alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B) + n));
    }
    if (keycode == SDLK_F11 || keycode == SDLK_F12) {
        const int n = keycode - SDLK_F11;
        return key(extended((alt ? 0x8B : ctrl ? 0x89 : shift ? 0x87 : 0x85) + n));
    }
    return std::nullopt;
}

std::optional<KeyOutcome> keypadKey(SDL_Keycode keycode, bool numLock, bool shift, bool ctrl, bool alt)
{
    for (const auto& k : kKeypad) {
        if (k.keycode != keycode) continue;
        // Shift turns NumLock round for the moment, as on the PC.
        if (numLock != shift && !ctrl && !alt)
            return key(pc::BiosKey{static_cast<std::uint8_t>(k.digit), static_cast<std::uint8_t>(k.scan)}, true);
        if (k.cursorKey == 0) return key(extended(k.scan), numLock);
        auto outcome = cursorKey(k.cursorKey, ctrl, alt);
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

    if (keycode == SDLK_PRINTSCREEN || (ctrl && !alt && keycode == SDLK_p)) {
        return KeyOutcome{KeyOutcome::Kind::PrintScreen, {}, false};
    }
    switch (keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (alt) return KeyOutcome{KeyOutcome::Kind::FullScreen, {}, false};
        return key(ctrl ? pc::BiosKey{10, 0x1C} : pc::keys::Enter);
    case SDLK_ESCAPE: return key(pc::keys::Esc);
    case SDLK_BACKSPACE: return key(ctrl ? pc::BiosKey{0x7F, 0x0E} : alt ? extended(0x0E) : pc::keys::Backspace);
    case SDLK_TAB: return key(shift ? extended(0x0F) : ctrl ? extended(0x94) : alt ? extended(0xA5) : pc::keys::Tab);
    default: break;
    }
    if (auto outcome = cursorKey(keycode, ctrl, alt)) return outcome;
    if (auto outcome = functionKey(keycode, shift, ctrl, alt)) return outcome;
    if (auto outcome = keypadKey(keycode, numLock, shift, ctrl, alt)) return outcome;

    const bool letter = keycode >= SDLK_a && keycode <= SDLK_z;
    const bool digit = keycode >= SDLK_0 && keycode <= SDLK_9;
    if (alt && (letter || digit)) return key(pc::keys::alt(static_cast<char>(keycode)), true);
    if (ctrl && letter) return key(pc::keys::ctrl(static_cast<char>(keycode)), true);
    return std::nullopt;
}

std::optional<pc::BiosKey> pcKeyForCharacter(char32_t character)
{
    if (character >= 32 && character < 127) return pc::keys::character(static_cast<char>(character));
    for (int code = 128; code < 256; ++code) {
        if (cp437ToUnicode(static_cast<std::uint8_t>(code)) == character) {
            return pc::BiosKey{static_cast<std::uint8_t>(code), 0};
        }
    }
    return std::nullopt;
}

}  // namespace host::window
