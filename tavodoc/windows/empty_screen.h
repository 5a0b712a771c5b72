#pragma once
// EMPTYSCREEN: 80-column text with n rows, cleared, with the top and bottom
// bars and the (invisible) side lines of the text window. It leaves the
// status colours set and the cursor hidden.

#include "tavodoc/shell/context.h"

namespace tavodoc {

void EMPTYSCREEN(Context& ctx, Integer n);

}  // namespace tavodoc
