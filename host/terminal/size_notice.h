#pragma once
// The notice shown in place of the PC's screen while the terminal is smaller
// than the screen needs.

#include <string>
#include <vector>

namespace host::terminal {

// The notice's lines, each fitting `haveColumns`.
std::vector<std::string> sizeNotice(int needColumns, int needRows, int haveColumns, int haveRows);

}  // namespace host::terminal
