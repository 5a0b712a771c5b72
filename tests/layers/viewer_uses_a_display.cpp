// Must not build: the viewer does not know the displays.
#include "host/terminal/terminal_display.h"
