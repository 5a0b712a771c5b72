#pragma once
// The two settings the reader switches: 25 rows or the most the adapter
// offers (R), and the sound effects (G).

#include "tavodoc/shell/context.h"

namespace tavodoc {

// 50 on a VGA or MCGA, 43 on an EGA, 25 on anything else.
Integer MAXREGELS(const Context& ctx);
void toggleRows(Context& ctx);
void toggleSound(Context& ctx);

}  // namespace tavodoc
