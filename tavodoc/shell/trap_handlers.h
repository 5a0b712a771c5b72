#pragma once
// The handlers of the two event traps and their definition at start-up.
// Each switches the print-request trap off for its work and on afterwards.

#include "tavodoc/shell/context.h"

namespace tavodoc {

void SHOWHELP(Context& ctx);
void SHOWSEARCHHELP(Context& ctx);
void PRINTSCREEN(Context& ctx);

// The print-request trap with PRINTSCREEN, then the F1 trap with SHOWHELP;
// both stay off.
void defineTraps(Context& ctx);

}  // namespace tavodoc
