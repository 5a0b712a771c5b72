#include "host/terminal/terminal_type.h"

#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace host::terminal {

namespace {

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

}  // namespace

bool usableTerminal(const std::string& name, int& colours)
{
    int error = 0;
    if (setupterm(name.c_str(), STDOUT_FILENO, &error) != OK) return false;
    colours = tigetnum("colors");
    const bool addressable = valid(tigetstr("cup"));
    del_curterm(cur_term);
    return addressable;
}

std::string terminalTypeFor(const std::string& term)
{
    int colours = 0;
    if (!announcesTrueColour() || !usableTerminal(term, colours) || colours >= kDirectColours) return term;
    std::string base = term;
    for (const std::string suffix : {"-256color", "-88color", "-16color", "-color"}) {
        if (base.size() > suffix.size() && base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0) {
            base.erase(base.size() - suffix.size());
            break;
        }
    }
    if (usableTerminal(base + "-direct", colours) && colours >= kDirectColours) return base + "-direct";
    return term;
}

bool decodesSgrMouse() { return capability("XM").find("1006") != std::string::npos || capability("kmous") == "\033[<"; }

}  // namespace host::terminal
