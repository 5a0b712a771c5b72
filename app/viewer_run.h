#pragma once
// One run of the viewer: a new PC on a display, configured by the options.

#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/display.h"
#include "platform/machine.h"

namespace app {

// The host's local time of day, for the PC's clock.
std::int64_t localMicrosOfDay();
// The machine the options describe, LPT1 going to its target.
pc::MachineConfig machineConfig(const Options& options);
// Runs the viewer until the program ends or the display halts the machine,
// and returns the text the screen was left with.
std::vector<std::string> runViewerOn(pc::Display& display, const pc::MachineConfig& config);

}  // namespace app
