/*
 * Starts from a copy of the shell's modes, so every setting not named here stays as the shell had
 * it.
 */
#include "host/terminal/terminal_modes.h"

namespace host::terminal {

termios viewerModes(const termios& shell)
{
    termios modes = shell;
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL));
    modes.c_lflag |= ISIG;
    modes.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON));
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

}  // namespace host::terminal
