#pragma once
// Runs the viewer in the terminal it was started in. After a normal end the
// screen the viewer left (its farewell line) stands in the terminal as
// ordinary output; a signal ends the process by that signal once the
// terminal is restored.

#include "app/options.h"

namespace app {

int runInTerminal(const Options& options);

}  // namespace app
