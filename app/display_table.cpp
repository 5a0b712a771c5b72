/*
 * Pairs each display's name with a function that builds its pc::Console. The terminal and headless
 * displays are made directly, while the window comes out of a module that is opened only when that
 * row's function is called.
 */
#include "app/displays.h"

#include <algorithm>

#include "app/module_loader.h"
#include "app/window_title.h"
#include "host/headless/headless.h"
#include "host/loop/lifecycle.h"
#include "host/terminal/terminal_display.h"
#include "pc/adapter.h"

namespace app {

namespace {

std::unique_ptr<pc::Console> openTerminal(const Options&)
{
    return std::make_unique<host::terminal::TerminalDisplay>();
}

// The window display's module, as host/window/window_module.cpp defines it.
using OpenWindow = pc::Console* (*)(pc::Adapter adapter, const char* title);

std::unique_ptr<pc::Console> openWindow(const Options& options)
{
    void* entry = nullptr;
    try {
        entry = moduleEntry("window", "tavodoc_open_window", "--display window");
    } catch (const ModuleMissing& e) {
        // Callers are promised host::DisplayUnavailable, so the loader's exception is changed into
        // it and keeps its text.
        throw host::DisplayUnavailable(e.what());
    }
    const auto open = reinterpret_cast<OpenWindow>(entry);
    // The title's characters last only until this statement ends; the console belongs to the
    // unique_ptr from here on.
    return std::unique_ptr<pc::Console>(open(options.adapter, windowTitle(options).c_str()));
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
    // The match is exact: "Window" does not find "window".
    const auto found = std::ranges::find(kDisplays, name, &Display::name);
    return found == std::end(kDisplays) ? nullptr : &*found;
}

}  // namespace app
