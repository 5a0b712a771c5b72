#include "host/web/dom_keys.h"

#include <optional>

#include "host/frame/cp437.h"
#include "pc/bios_keys.h"

namespace host::web {

namespace {

pc::BiosKey extended(int scan) { return pc::BiosKey{0, static_cast<std::uint8_t>(scan)}; }

struct ShiftedScans {
    std::string_view code;
    int plain, ctrl, alt;
};

constexpr ShiftedScans kCursorKeys[] = {
    {"Home", 0x47, 0x77, 0x97},      {"ArrowUp", 0x48, 0x8D, 0x98},    {"PageUp", 0x49, 0x84, 0x99},
    {"ArrowLeft", 0x4B, 0x73, 0x9B}, {"ArrowRight", 0x4D, 0x74, 0x9D}, {"End", 0x4F, 0x75, 0x9F},
    {"ArrowDown", 0x50, 0x91, 0xA0}, {"PageDown", 0x51, 0x76, 0xA1},   {"Insert", 0x52, 0x92, 0xA2},
    {"Delete", 0x53, 0x93, 0xA3},
};

// The keypad as the browser reports it: with NumLock (or Shift turning it
// round) the key types its digit, otherwise it is the cursor key.
struct KeypadKey {
    std::string_view code;
    std::string_view cursorKey;
    int scan;
};

constexpr KeypadKey kKeypad[] = {
    {"Numpad7", "Home", 0x47},
    {"Numpad8", "ArrowUp", 0x48},
    {"Numpad9", "PageUp", 0x49},
    {"Numpad4", "ArrowLeft", 0x4B},
    {"Numpad5", "", 0x4C},
    {"Numpad6", "ArrowRight", 0x4D},
    {"Numpad1", "End", 0x4F},
    {"Numpad2", "ArrowDown", 0x50},
    {"Numpad3", "PageDown", 0x51},
    {"Numpad0", "Insert", 0x52},
    {"NumpadDecimal", "Delete", 0x53},
};

struct KeypadSign {
    std::string_view code;
    char sign;
    int scan;
};

constexpr KeypadSign kKeypadSigns[] = {{"NumpadDivide", '/', 0x35},
                                       {"NumpadMultiply", '*', 0x37},
                                       {"NumpadSubtract", '-', 0x4A},
                                       {"NumpadAdd", '+', 0x4E}};

DomKeyOutcome pcKey(pc::BiosKey code, bool kept) { return DomKeyOutcome{DomKeyOutcome::Kind::Key, code, kept}; }

// One character, decoded from UTF-8; 0 when the text is not exactly one.
char32_t singleCharacter(std::string_view text)
{
    if (text.empty()) return 0;
    const auto first = static_cast<unsigned char>(text[0]);
    const std::size_t length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 0;
    if (length == 0 || text.size() != length) return 0;
    char32_t c = length == 1 ? first : first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) c = c << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
    return c;
}

std::optional<DomKeyOutcome> cursorKey(std::string_view code, bool ctrl, bool alt, bool kept)
{
    for (const auto& k : kCursorKeys) {
        if (k.code == code) return pcKey(extended(alt ? k.alt : ctrl ? k.ctrl : k.plain), kept);
    }
    return std::nullopt;
}

// F1 to F10, and F11 and F12 as the PC's enhanced keyboard has them.
std::optional<DomKeyOutcome> functionKey(std::string_view code, bool shift, bool ctrl, bool alt)
{
    if (code.size() < 2 || code[0] != 'F') return std::nullopt;
    int n = 0;
    for (const char c : code.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    // F1 is the viewer's help; the others the viewer leaves to the browser.
    const bool kept = n == 1;
    if (n >= 1 && n <= 10) return pcKey(extended((alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B) + n - 1), kept);
    if (n == 11 || n == 12) return pcKey(extended((alt ? 0x8B : ctrl ? 0x89 : shift ? 0x87 : 0x85) + n - 11), kept);
    return std::nullopt;
}

std::optional<DomKeyOutcome> keypadKey(const DomKey& key, bool plain)
{
    for (const auto& k : kKeypad) {
        if (k.code != key.code) continue;
        const char32_t typed = singleCharacter(key.key);
        if ((typed == '.' || (typed >= '0' && typed <= '9')) && !key.ctrl && !key.alt) {
            return pcKey(pc::BiosKey{static_cast<std::uint8_t>(typed), static_cast<std::uint8_t>(k.scan)}, true);
        }
        if (k.cursorKey.empty()) return pcKey(extended(k.scan), plain);
        return cursorKey(k.cursorKey, key.ctrl, key.alt, plain);
    }
    for (const auto& k : kKeypadSigns) {
        if (k.code == key.code)
            return pcKey(pc::BiosKey{static_cast<std::uint8_t>(k.sign), static_cast<std::uint8_t>(k.scan)}, plain);
    }
    return std::nullopt;
}

// The letter or digit of a key with Ctrl or Alt: what the layout puts on
// it, or else the US keyboard's at its place.
char letterOrDigit(const DomKey& key)
{
    const char32_t typed = singleCharacter(key.key);
    const auto isLetter = [](char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (isLetter(typed) || (typed >= '0' && typed <= '9')) return static_cast<char>(typed | 0x20);
    if (key.code.size() == 4 && key.code.starts_with("Key")) return static_cast<char>(key.code[3] | 0x20);
    if (key.code.size() == 6 && key.code.starts_with("Digit")) return key.code[5];
    return 0;
}

}  // namespace

DomKeyOutcome domKeyOutcome(const DomKey& key)
{
    const bool alt = key.alt && !key.altGraph;
    const bool ctrl = key.ctrl && !key.altGraph;
    // Keys without Ctrl, Alt or the system's own modifier are the reader's
    // typing for the PC; with them, most are the browser's shortcuts.
    const bool plain = !ctrl && !alt && !key.meta;

    if (key.code == "PrintScreen" || (ctrl && !alt && letterOrDigit(key) == 'p')) {
        return DomKeyOutcome{DomKeyOutcome::Kind::PrintScreen, {}, true};
    }
    if (key.code == "Enter" || key.code == "NumpadEnter") {
        if (alt) return DomKeyOutcome{DomKeyOutcome::Kind::FullScreen, {}, true};
        return pcKey(ctrl ? pc::BiosKey{10, 0x1C} : pc::keys::Enter, plain);
    }
    if (key.code == "Escape") return pcKey(pc::keys::Esc, plain);
    if (key.code == "Backspace") {
        return pcKey(ctrl ? pc::BiosKey{0x7F, 0x0E} : alt ? extended(0x0E) : pc::keys::Backspace, plain);
    }
    // Tab stays the browser's way from the page to its controls.
    if (key.code == "Tab")
        return pcKey(key.shift ? extended(0x0F) : ctrl ? extended(0x94) : alt ? extended(0xA5) : pc::keys::Tab, false);
    if (auto outcome = cursorKey(key.code, ctrl, alt, plain)) return *outcome;
    if (auto outcome = functionKey(key.code, key.shift, ctrl, alt)) return *outcome;
    if (auto outcome = keypadKey(key, plain)) return *outcome;

    if (const char c = letterOrDigit(key); c != 0 && (alt || ctrl)) {
        if (alt) return pcKey(pc::keys::alt(c), false);
        if (c >= 'a' && c <= 'z') return pcKey(pc::keys::ctrl(c), false);
    }
    if (plain || key.altGraph) {
        if (const auto code = pcKeyForCharacter(singleCharacter(key.key))) return pcKey(*code, true);
    }
    return {};
}

}  // namespace host::web
