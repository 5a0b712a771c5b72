#pragma once
// One run of the viewer: a new PC on a display, configured by the options.

#include <cstdint>
#include <string>
#include <vector>

#include "app/displays.h"
#include "app/options.h"
#include "app/text_out.h"
#include "pc/console.h"
#include "pc/machine.h"

namespace app {

// The host's local time of day, for the PC's clock.
std::int64_t localMicrosOfDay();
// The machine the options describe, LPT1 going to its target.
pc::MachineConfig machineConfig(const Options& options);
// Runs the viewer until the program ends or the display halts the machine,
// and returns the text the screen was left with.
std::vector<std::string> runViewerOn(pc::Console& display, const pc::MachineConfig& config);
// Runs the viewer on the display, which is opened once the speaker is
// ready (a WAV file that cannot be made is still reported on a plain
// terminal). Returns 2 when the display, the WAV file or the CUPS queue
// LPT1 names cannot be had and 0 when the reader switched the PC off; a host signal ends the process by
// that signal once the display has given the screen back. Otherwise the
// text the screen was left with goes to `out`: the farewell line, or what
// a headless run shows at its first wait. Why print jobs failed is told on
// standard error as the run ends.
int run(const Display& display, const Options& options, TextOut& out);

}  // namespace app
