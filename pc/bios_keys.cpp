#include "pc/bios_keys.h"

#include <string_view>

namespace pc::keys {

namespace {

// Each row of the US keyboard with its first scan code, unshifted and shifted.
struct KeyRow {
    std::uint8_t firstScan;
    std::string_view plain;
    std::string_view shifted;
};

constexpr KeyRow kRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

std::uint8_t scanOf(char c)
{
    for (const auto& row : kRows) {
        if (auto at = row.plain.find(c); at != std::string_view::npos)
            return static_cast<std::uint8_t>(row.firstScan + at);
        if (auto at = row.shifted.find(c); at != std::string_view::npos)
            return static_cast<std::uint8_t>(row.firstScan + at);
    }
    return 0;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A key with its codes under Shift, Ctrl and Alt.
struct HeldCodes {
    BiosKey plain, shift, ctrl, alt;
};

constexpr BiosKey extended(int scan) { return BiosKey{0, static_cast<std::uint8_t>(scan)}; }

constexpr HeldCodes kHeldCodes[] = {
    {Tab, extended(0x0F), extended(0x94), extended(0xA5)},
    {Backspace, Backspace, BiosKey{0x7F, 0x0E}, extended(0x0E)},
    {Enter, Enter, BiosKey{10, 0x1C}, extended(0x1C)},
    {Home, Home, extended(0x77), extended(0x97)},
    {Up, Up, extended(0x8D), extended(0x98)},
    {PgUp, PgUp, extended(0x84), extended(0x99)},
    {Left, Left, extended(0x73), extended(0x9B)},
    {Right, Right, extended(0x74), extended(0x9D)},
    {End, End, extended(0x75), extended(0x9F)},
    {Down, Down, extended(0x91), extended(0xA0)},
    {PgDn, PgDn, extended(0x76), extended(0xA1)},
    {Ins, Ins, extended(0x92), extended(0xA2)},
    {Del, Del, extended(0x93), extended(0xA3)},
};

// The function keys come in runs: F1 to F10 and F11, F12, each run with
// its Shift, Ctrl and Alt codes in runs of the same length.
struct FunctionRun {
    int first, last;
    int plain, shift, ctrl, alt;
};

constexpr FunctionRun kFunctionRuns[] = {{1, 10, 0x3B, 0x54, 0x5E, 0x68}, {11, 12, 0x85, 0x87, 0x89, 0x8B}};

}  // namespace

BiosKey function(int n)
{
    for (const auto& run : kFunctionRuns) {
        if (n >= run.first && n <= run.last) return extended(run.plain + n - run.first);
    }
    return BiosKey{};
}

Held heldOf(bool shift, bool ctrl, bool alt)
{
    if (alt) return Held::Alt;
    if (ctrl) return Held::Ctrl;
    return shift ? Held::Shift : Held::None;
}

BiosKey with(Held held, BiosKey plain)
{
    if (held == Held::None) return plain;
    for (const auto& run : kFunctionRuns) {
        const int n = plain.scan - run.plain;
        if (plain.ascii != 0 || n < 0 || n > run.last - run.first) continue;
        return extended((held == Held::Shift ? run.shift : held == Held::Ctrl ? run.ctrl : run.alt) + n);
    }
    for (const auto& codes : kHeldCodes) {
        if (codes.plain == plain)
            return held == Held::Shift ? codes.shift : held == Held::Ctrl ? codes.ctrl : codes.alt;
    }
    return plain;
}

BiosKey character(char c)
{
    switch (c) {
    case 27: return Esc;
    case 8: return Backspace;
    case 9: return Tab;
    case 13: return Enter;
    case ' ': return Space;
    default: break;
    }
    const auto code = static_cast<std::uint8_t>(c);
    if (code >= 1 && code <= 26) return ctrl(static_cast<char>('a' + code - 1));
    return BiosKey{code, code < 128 ? scanOf(c) : std::uint8_t{0}};
}

BiosKey ctrl(char letter)
{
    const char l = lower(letter);
    return BiosKey{static_cast<std::uint8_t>(l - 'a' + 1), scanOf(l)};
}

BiosKey alt(char c)
{
    const char l = lower(c);
    // Alt with the top row's digits and - = has scan codes 78h to 83h.
    if (auto at = kRows[0].plain.find(l); at != std::string_view::npos) {
        return BiosKey{0, static_cast<std::uint8_t>(0x78 + at)};
    }
    return BiosKey{0, scanOf(l)};
}

}  // namespace pc::keys
