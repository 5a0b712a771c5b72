// Must not build: the viewer does not know the window.
#include "host/window/window_display.h"
