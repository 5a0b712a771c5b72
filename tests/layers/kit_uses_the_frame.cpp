// Must not build: the kit does not know the displays.
#include "platform/display/frame.h"
