#pragma once
// A key pressed on the page, as the browser's KeyboardEvent names it (the
// key's place on the keyboard, what it types in the reader's layout, the
// modifiers held), turned into what the PC makes of it: the BIOS codes of a
// US PC keyboard, the Print-Screen interrupt, or the page's full-screen
// switch. Keys the viewer uses are kept from the browser; its own shortcuts
// that the viewer does not use stay the browser's.

#include <cstdint>
#include <string_view>

#include "pc/keyboard.h"

namespace host::web {

struct DomKey {
    // KeyboardEvent.code: "KeyA", "ArrowUp", "F1", "Numpad7", ...
    std::string_view code;
    // KeyboardEvent.key: "a", "ä", "Enter", "Home", "Dead", ...
    std::string_view key;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    // AltGr types characters; it is not the PC's Alt.
    bool altGraph = false;
};

struct DomKeyOutcome {
    enum class Kind { None, Key, PrintScreen, FullScreen };
    Kind kind = Kind::None;
    pc::BiosKey key;
    // The browser must not act on it too (KeyboardEvent.preventDefault).
    bool kept = false;
};

DomKeyOutcome domKeyOutcome(const DomKey& key);

}  // namespace host::web
