#pragma once
// INGEDRUKTETOETS: waits for a key or a mouse step and returns its code: the
// character code of an ordinary key, minus the scan code of an extended key.
// Mouse motion of 6 mickeys or more in one pass becomes an arrow code; a step
// that repeats LASTKEY is swallowed once.

#include "tavodoc/shell/context.h"

namespace tavodoc {

Integer INGEDRUKTETOETS(Context& ctx);

}  // namespace tavodoc
