#pragma once
// The window sounds: a rising sweep when a window opens (FWEEP) and a falling
// one when it closes (FWOP), six tones of 0.2 clock ticks each, queued to the
// speaker while the program goes on. Silent while GELUID is off.

#include "tavodoc/shell/context.h"

namespace tavodoc {

void FWEEP(Context& ctx);
void FWOP(Context& ctx);

}  // namespace tavodoc
