#pragma once
// PRINTEROK: asks the printer BIOS whether LPT1 is ready. While it is not,
// a message box names the problem and the reader cancels with Esc (false)
// or tries again with any other key.

#include "tavodoc/shell/context.h"

namespace tavodoc {

Integer PRINTEROK(Context& ctx);

}  // namespace tavodoc
