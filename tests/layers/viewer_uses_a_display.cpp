// Must not build: the viewer does not know the displays.
#include "platform/display/terminal/terminal_display.h"
