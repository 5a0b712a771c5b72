#pragma once
// CENTREER: a text centred on a row, from column 40 - length div 2, in the
// current colour, followed by a line end.

#include <string_view>

#include "tavodoc/shell/context.h"

namespace tavodoc {

void CENTREER(Context& ctx, std::string_view T, Integer row);

}  // namespace tavodoc
