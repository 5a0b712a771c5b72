/*
 * Looks up terminal types in terminfo and picks the one to run with. terminalTypeFor() loads the
 * named type first and tries a direct-colour sibling only if that type is usable, falling back to
 * it otherwise. decodesSgrMouse() instead asks about the terminal already loaded, so it has to
 * come after that loading.
 */
#include "host/terminal/terminal_type.h"

#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <stdexcept>
#include <term.h>

namespace host::terminal {

namespace {

// tigetstr() gives null for an absent capability and -1 for a name that is no string capability.
bool valid(const char* value) { return value != nullptr && value != reinterpret_cast<const char*>(-1); }

std::string capability(const char* name)
{
    char* value = tigetstr(name);
    return valid(value) ? value : "";
}

bool announcesTrueColour()
{
    const char* value = std::getenv("COLORTERM");
    return value && (std::strcmp(value, "truecolor") == 0 || std::strcmp(value, "24bit") == 0);
}

constexpr int kDirectColours = 0x1000000;

std::optional<TerminalType> usable(const std::string& name)
{
    try {
        auto capabilities = Capabilities::ofType(name);
        if (capabilities.addressable()) return TerminalType{name, std::move(capabilities)};
    } catch (const std::runtime_error&) {
    }
    return std::nullopt;
}

}  // namespace

std::optional<TerminalType> terminalTypeFor(const std::string& term)
{
    auto named = usable(term);
    if (!named || !announcesTrueColour() || named->capabilities.colourCount >= kDirectColours) return named;
    std::string base = term;
    for (const std::string suffix : {"-256color", "-88color", "-16color", "-color"}) {
        // "xterm-256color" is cut to "xterm" and tried as "xterm-direct"; a name that is nothing
        // but a suffix stays whole.
        if (base.size() > suffix.size() && base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0) {
            base.erase(base.size() - suffix.size());
            break;
        }
    }
    auto direct = usable(base + "-direct");
    if (direct && direct->capabilities.colourCount >= kDirectColours) return direct;
    return named;
}

bool decodesSgrMouse() { return capability("XM").find("1006") != std::string::npos || capability("kmous") == "\033[<"; }

}  // namespace host::terminal
