#pragma once
// Runs the viewer in a window of its own. Closing the window switches the
// PC off: the program ends at once with status 0. A signal ends the process
// by that signal once the window is gone.

#include <string>

#include "app/options.h"

namespace app {

int runInWindow(const Options& options);
// The window's title: the program and the document.
std::string windowTitle(const Options& options);

}  // namespace app
