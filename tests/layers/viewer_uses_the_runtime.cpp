// Builds: the runtime and the kit are what the viewer stands on.
#include "kepdorv/kit.h"
#include "pc/runtime.h"
#include "tavodoc/shell/context.h"
