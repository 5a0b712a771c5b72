#pragma once
// The terminal's line discipline while the viewer runs: every key as it is
// typed, no echo, no CR to LF, and no XON/XOFF flow control, so Ctrl+S and
// Ctrl+Q reach the PC; Ctrl+C, Ctrl+\ and Ctrl+Z still raise their signals.

#include <termios.h>

namespace host::terminal {

termios viewerModes(const termios& shell);

}  // namespace host::terminal
