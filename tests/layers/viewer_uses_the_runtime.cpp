// Builds: the runtime and the kit are what the viewer stands on.
#include "kepdorv/kit.h"
#include "platform/runtime.h"
#include "tavodoc/shell/context.h"
