// Must not build: the viewer does not know the window.
#include "platform/display/window/window_display.h"
