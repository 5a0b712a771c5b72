// Builds: a probe is compiled with its layer's own include path, which
// holds the runtime and the kit the viewer stands on.
#include "kepdorv/kit.h"
#include "pc/runtime.h"
#include "tavodoc/shell/context.h"
