#pragma once
// DRAWSCREEN: the viewer's fixed furniture for n rows: the empty screen
// with its bars, the title centred in the top bar, and the key legend and
// line counter ("###/###": top line and LENGTE) in the status bar.

#include "tavodoc/shell/context.h"

namespace tavodoc {

void DRAWSCREEN(Context& ctx, Integer n);

}  // namespace tavodoc
