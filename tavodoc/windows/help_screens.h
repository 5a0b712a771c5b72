#pragma once
// The two help screens F1 opens: the key help, a blue window that grows out
// of the middle of the screen in nine steps, and the search help, two lines
// about the search input. Both leave the screen and the cursor as they were.

#include "tavodoc/shell/context.h"

namespace tavodoc {

// Closes on a key or a click, which it uses up.
void HELPSCREEN(Context& ctx);
// Closes on a key, which it leaves for the search input; the help colours
// stay set.
void SEARCHHELPSCREEN(Context& ctx);

}  // namespace tavodoc
