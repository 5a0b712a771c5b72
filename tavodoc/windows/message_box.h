#pragma once
// ERRORMESSAGE: two lines in a red box with a shadow in the middle of the
// screen, until a key is pressed. The key stays in the keyboard buffer for
// the caller, who reads it as the answer or discards it.

#include <string_view>

#include "tavodoc/shell/context.h"

namespace tavodoc {

void ERRORMESSAGE(Context& ctx, std::string_view M1, std::string_view M2);
// A message box whose key is only an acknowledgement: the timed wait takes
// it away once the box has closed.
void showMessage(Context& ctx, std::string_view M1, std::string_view M2);

}  // namespace tavodoc
