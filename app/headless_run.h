#pragma once
// Runs the viewer on the headless display without a script: up to its
// first wait, or to its end. The screen's text then goes to standard output.

#include <iosfwd>

#include "app/options.h"

namespace app {

int runHeadless(const Options& options, std::ostream& out);

}  // namespace app
