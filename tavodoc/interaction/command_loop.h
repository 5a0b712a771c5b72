#pragma once
// SCROLLTEXT: the viewer's command loop. It reads one command at a time,
// carries it out with the print-request trap off, and returns only when the
// reader has confirmed leaving with J.

#include "tavodoc/shell/context.h"

namespace tavodoc {

void SCROLLTEXT(Context& ctx);

}  // namespace tavodoc
