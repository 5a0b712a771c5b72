#pragma once
// The displays the PC can be shown on, one row each: its name for
// --display, how a run opens it, and whether it keeps the host's time.
// The rows are in display_table.cpp, which alone knows the displays.

#include <memory>
#include <span>
#include <string_view>

#include "pc/console.h"

namespace app {

struct Options;

struct Display {
    std::string_view name;
    // Throws host::DisplayUnavailable when this host cannot show it.
    std::unique_ptr<pc::Console> (*open)(const Options& options);
    // The PC's clock then starts at the host's time of day, and the speaker
    // can be heard; otherwise the display keeps a time of its own.
    bool realTime = true;
};

// The first is the default.
std::span<const Display> displays();
const Display* displayNamed(std::string_view name);

}  // namespace app
