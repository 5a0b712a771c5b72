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

}  // namespace

BiosKey function(int n)
{
    if (n >= 11) return BiosKey{0, static_cast<std::uint8_t>(0x85 + (n - 11))};
    return BiosKey{0, static_cast<std::uint8_t>(0x3B + (n - 1))};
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
