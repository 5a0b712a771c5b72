// Must not build: the kit does not know the displays.
#include "host/frame/frame.h"
