#pragma once
// What the terminfo database says about a terminal type, asked before
// ncurses takes the terminal over.

#include <optional>
#include <string>

#include "host/terminal/capabilities.h"

namespace host::terminal {

struct TerminalType {
    std::string name;
    Capabilities capabilities;
};

// The type `term` names, read once, or its direct-colour variant when the
// terminal announces 24-bit colour (COLORTERM truecolor or 24bit) and such
// a variant is installed. Nothing where the type is unknown or cannot
// address the cursor.
std::optional<TerminalType> terminalTypeFor(const std::string& term);
// For the loaded terminal: ncurses decodes mouse reports in SGR form.
bool decodesSgrMouse();

}  // namespace host::terminal
