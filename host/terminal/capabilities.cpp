/*
 * Loads a terminal type from terminfo, copies out the strings, flags and numbers that drawing
 * needs, and builds control sequences from them. ofType() makes the entry current, read() queries
 * it, and the entry is then deleted, so the values have to be copies. The member functions expand
 * parameters through format() and fall back on repeating a one-line capability where the counted
 * one is missing. A missing capability yields an empty string instead of an error.
 */
#include "host/terminal/capabilities.h"

#include <curses.h>
#include <stdexcept>
#include <term.h>
#include <unistd.h>

namespace host::terminal {

namespace {

// Padding ($<5>, delays for slow terminals) is for tputs; no terminal
// emulator needs it, so it is dropped.
std::string withoutPadding(std::string value)
{
    // Only a well-formed mark goes: "ESC [K$<5>" becomes "ESC [K", while a "$<" without a closing
    // ">" or with other characters inside stays as text.
    for (auto at = value.find("$<"); at != std::string::npos; at = value.find("$<", at)) {
        const auto end = value.find('>', at);
        if (end == std::string::npos || value.find_first_not_of("0123456789.*/", at + 2) != end) {
            at += 2;
            continue;
        }
        value.erase(at, end + 1 - at);
    }
    return value;
}

std::string text(const char* name)
{
    // tigetstr() gives null for a capability the terminal lacks and -1 for a name that is not a
    // string capability; both become empty.
    const char* value = tigetstr(name);
    return value && value != reinterpret_cast<const char*>(-1) ? withoutPadding(value) : "";
}

bool flag(const char* name) { return tigetflag(name) > 0; }

std::string format(const std::string& capability, long a)
{
    if (capability.empty()) return "";
    // The result lies in the library's own buffer, which a later call may overwrite, so it is
    // copied into a string.
    const char* result = tiparm(capability.c_str(), a);
    return result ? result : "";
}

std::string format(const std::string& capability, long a, long b)
{
    if (capability.empty()) return "";
    const char* result = tiparm(capability.c_str(), a, b);
    return result ? result : "";
}

std::string times(const std::string& once, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) out += once;
    return out;
}

// ESC [ parameters m: its parameters, for joining two SGR sequences.
bool sgrParameters(const std::string& sequence, std::string& parameters)
{
    // Four characters are the least that hold a parameter. "ESC [31m" has five, and its middle
    // two, "31", are kept.
    if (sequence.size() < 4 || sequence.compare(0, 2, "\x1b[") != 0 || sequence.back() != 'm') return false;
    parameters = sequence.substr(2, sequence.size() - 3);
    return parameters.find_first_not_of("0123456789;:") == std::string::npos;
}

Capabilities read()
{
    Capabilities c;
    c.cup = text("cup");
    c.csr = text("csr");
    c.ind = text("ind");
    c.indn = text("indn");
    c.ri = text("ri");
    c.rin = text("rin");
    c.il = text("il");
    c.il1 = text("il1");
    c.dl = text("dl");
    c.dl1 = text("dl1");
    c.ech = text("ech");
    c.rep = text("rep");
    c.el = text("el");
    c.clear = text("clear");
    c.setaf = text("setaf");
    c.setab = text("setab");
    c.sgr0 = text("sgr0");
    c.bold = text("bold");
    c.blink = text("blink");
    c.smul = text("smul");
    c.rev = text("rev");
    c.civis = text("civis");
    c.cnorm = text("cnorm");
    c.smcup = text("smcup");
    c.rmcup = text("rmcup");
    c.smkx = text("smkx");
    c.rmkx = text("rmkx");
    c.backColourErase = flag("bce");
    c.autoMargins = flag("am");
    c.lateWrap = flag("xenl");
    // tigetnum() is negative where the number is not given, which leaves the class's default
    // standing.
    if (const int n = tigetnum("lines"); n > 0) c.defaultLines = n;
    if (const int n = tigetnum("cols"); n > 0) c.defaultColumns = n;
    if (const int n = tigetnum("colors"); n > 0) c.colourCount = n;
    return c;
}

}  // namespace

Capabilities Capabilities::ofType(const std::string& name)
{
    // setupterm() replaces the current terminal, so the caller's is remembered and put back on
    // both ways out.
    TERMINAL* loaded = cur_term;
    int error = 0;
    // With somewhere to put the error, setupterm() returns on failure instead of printing a
    // message and ending the program.
    if (setupterm(name.c_str(), -1, &error) != OK) {
        set_curterm(loaded);
        throw std::runtime_error("unknown terminal type '" + name + "'");
    }
    auto capabilities = read();
    // set_curterm() returns the entry it replaces, the one just read, and that is what gets
    // deleted.
    del_curterm(set_curterm(loaded));
    return capabilities;
}

// Line and column count from 0; a capability that counts from 1 says so itself with %i, so 0, 0
// comes out as "ESC [1;1H" on such terminals.
std::string Capabilities::cursorTo(int line, int column) const { return format(cup, line, column); }

std::string Capabilities::foreground(int colour) const { return format(setaf, colour); }

std::string Capabilities::background(int colour) const { return format(setab, colour); }

std::string Capabilities::colours(int fore, int back) const
{
    auto first = foreground(fore), second = background(back);
    std::string a, b;
    // "ESC [31m" and "ESC [44m" join as "ESC [31;44m".
    if (sgrParameters(first, a) && sgrParameters(second, b)) return "\x1b[" + a + ";" + b + "m";
    return first + second;
}

std::string Capabilities::eraseCharacters(int count) const { return format(ech, count); }

std::string Capabilities::repeat(char character, int count) const
{
    // The cast keeps a char above 127 from becoming a negative parameter where char is signed.
    return format(rep, static_cast<unsigned char>(character), count);
}

std::string Capabilities::insertLines(int count) const
{
    if (count == 1 && !il1.empty()) return il1;
    return il.empty() ? times(il1, count) : format(il, count);
}

std::string Capabilities::deleteLines(int count) const
{
    if (count == 1 && !dl1.empty()) return dl1;
    return dl.empty() ? times(dl1, count) : format(dl, count);
}

std::string Capabilities::scrollRegion(int top, int bottom) const { return format(csr, top, bottom); }

std::string Capabilities::scrollForward(int count) const
{
    // A count of 0 gives an empty string, since times() adds nothing.
    return count > 1 && !indn.empty() ? format(indn, count) : times(ind, count);
}

std::string Capabilities::scrollReverse(int count) const
{
    return count > 1 && !rin.empty() ? format(rin, count) : times(ri, count);
}

}  // namespace host::terminal
