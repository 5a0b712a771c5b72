#pragma once
// The viewer's main routine: start-up, the command loop and shutdown, and
// QUIT, the one way out to the desktop shell.

#include "tavodoc/shell/context.h"

namespace tavodoc {

// Runs the viewer; it ends only by ending the process (pc::ProgramEnd).
[[noreturn]] void runViewer(Context& ctx);
[[noreturn]] void QUIT(Context& ctx);

}  // namespace tavodoc
