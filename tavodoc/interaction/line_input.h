#pragma once
// TEXTINPUT: one short line typed at the cursor, at most 20 characters from
// 32 to 126, shown with an underscore as the input mark. The field opens with
// the text of the previous entry, which the first typed character replaces.
// Enter returns the text without its outer blanks, Esc the empty string.

#include <string>

#include "tavodoc/shell/context.h"

namespace tavodoc {

std::string TEXTINPUT(Context& ctx);

}  // namespace tavodoc
