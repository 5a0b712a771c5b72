#pragma once
// The search command: a word or phrase typed in the top bar is looked for,
// ignoring case, from the line after the top line to the last line; the line
// found becomes the top line. Rising tones follow the scan while sound is on.

#include "tavodoc/shell/context.h"

namespace tavodoc {

void searchText(Context& ctx);

}  // namespace tavodoc
