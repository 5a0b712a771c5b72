#pragma once
// The terminfo capabilities the terminal display draws with, read once from
// the terminfo database and formatted with their parameters. An empty
// string is a capability the terminal does not have.

#include <string>

namespace host::terminal {

class Capabilities {
public:
    // A type from the database; throws std::runtime_error if it is unknown.
    static Capabilities ofType(const std::string& name);

    // The cursor can be put anywhere: the terminal can show the PC's screen.
    bool addressable() const { return !cup.empty(); }

    std::string cursorTo(int line, int column) const;
    // Colours as setaf and setab make them; both together in one sequence
    // where both are plain SGR sequences.
    std::string foreground(int colour) const;
    std::string background(int colour) const;
    std::string colours(int foreground, int background) const;
    std::string eraseCharacters(int count) const;
    // `character` `count` times; only for ASCII characters.
    std::string repeat(char character, int count) const;
    std::string insertLines(int count) const;
    std::string deleteLines(int count) const;
    std::string scrollRegion(int top, int bottom) const;
    // Scrolls the region up (ind) or down (ri) by `count` lines.
    std::string scrollForward(int count) const;
    std::string scrollReverse(int count) const;

    bool canEraseCharacters() const { return !ech.empty(); }
    bool canRepeat() const { return !rep.empty(); }
    bool canInsertAndDeleteLines() const { return (!il.empty() || !il1.empty()) && (!dl.empty() || !dl1.empty()); }
    bool canScrollRegions() const { return !csr.empty() && !ind.empty() && !ri.empty(); }

    std::string cup, csr, ind, indn, ri, rin, il, il1, dl, dl1, ech, rep, el, clear;
    std::string setaf, setab, sgr0, bold, blink, smul, rev;
    std::string civis, cnorm, smcup, rmcup, smkx, rmkx;
    // Erasing fills with the current background (else the terminal's own).
    bool backColourErase = false;
    bool autoMargins = false;
    // Writing the last column leaves the cursor there until the next glyph.
    bool lateWrap = false;
    int defaultLines = 24;
    int defaultColumns = 80;
    // How many colours setaf and setab choose from; 0 where it is not said.
    int colourCount = 0;
};

}  // namespace host::terminal
