// The window display's entry point as a module the program opens when the
// reader asks for a window. The program declares the same signature in
// app/display_table.cpp.

#include "host/window/window_display.h"
#include "pc/adapter.h"
#include "pc/console.h"

// Throws what WindowDisplay's constructor throws; the caller owns the result.
extern "C" pc::Console* tavodoc_open_window(pc::Adapter adapter, const char* title)
{
    return new host::window::WindowDisplay(host::window::WindowSettings{adapter, title});
}
