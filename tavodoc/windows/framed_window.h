#pragma once
// KADER: a filled window with a dark-grey shadow of half blocks, shifted half
// a row down, in the column right of it and the row below it. The window
// covers rows T to B and columns L to R - 1; the shadow column is R. Parts
// beyond an edge of the screen are left out. The colour ends at 7 on 0.

#include "tavodoc/shell/context.h"

namespace tavodoc {

void KADER(Context& ctx, Integer T, Integer L, Integer B, Integer R, Integer C);

}  // namespace tavodoc
