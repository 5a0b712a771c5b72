#include "app/displays.h"

#include <algorithm>

#include "app/window_title.h"
#include "host/headless/headless.h"
#include "host/terminal/terminal_display.h"
#include "host/window/window_display.h"

namespace app {

namespace {

std::unique_ptr<pc::Console> openTerminal(const Options&)
{
    return std::make_unique<host::terminal::TerminalDisplay>();
}

std::unique_ptr<pc::Console> openWindow(const Options& options)
{
    return std::make_unique<host::window::WindowDisplay>(
        host::window::WindowSettings{options.adapter, windowTitle(options)});
}

std::unique_ptr<pc::Console> openHeadless(const Options&) { return std::make_unique<host::HeadlessDisplay>(); }

// Name, how to open it, whether it keeps the host's time.
const Display kDisplays[] = {
    {"terminal", openTerminal, true},
    {"window", openWindow, true},
    {"headless", openHeadless, false},
};

}  // namespace

std::span<const Display> displays() { return kDisplays; }

const Display* displayNamed(std::string_view name)
{
    const auto found = std::ranges::find(kDisplays, name, &Display::name);
    return found == std::end(kDisplays) ? nullptr : &*found;
}

}  // namespace app
