#pragma once
// What the terminfo database says about a terminal type, asked before
// ncurses takes the terminal over.

#include <string>

namespace host::terminal {

// The type exists and can address the cursor; `colours` is its colour count.
bool usableTerminal(const std::string& name, int& colours);
// The direct-colour variant of the type when the terminal announces 24-bit
// colour (COLORTERM truecolor or 24bit) and such a variant is installed.
std::string terminalTypeFor(const std::string& term);
// For the loaded terminal: ncurses decodes mouse reports in SGR form.
bool decodesSgrMouse();

}  // namespace host::terminal
