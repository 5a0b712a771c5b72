/*
 * Builds a PC on a window display that needs no desktop, and reads the rendered picture back so
 * that tests can compare its dots.
 */
#include "host/window/window_pc.h"

#include <cstdlib>

namespace testing_window {

void useOffscreenSdl()
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

namespace {

host::window::WindowSettings settingsFor(pc::Adapter adapter)
{
    // Runs while the display member is initialised, so the drivers are chosen before the
    // WindowDisplay is constructed.
    useOffscreenSdl();
    return host::window::WindowSettings{adapter, "tavodoc test"};
}

pc::MachineConfig configFor(pc::Adapter adapter)
{
    pc::MachineConfig config;
    config.adapter = adapter;
    config.recordIo = true;
    return config;
}

}  // namespace

WindowPc::WindowPc(pc::Adapter adapter)
    : display(settingsFor(adapter)),
      machine(configFor(adapter), display)
{
    // Out of the way of the cells the tests look at, until one shows it.
    machine.video().setCursorShape(0x20, 0);
}

void WindowPc::look()
{
    show();
    picture = display.scaledPicture(multipleX, multipleY);
}

// Reads the picture taken by the last look(), so later drawing goes unseen; an empty rectangle
// gives true.
bool WindowPc::all(int x, int y, int width, int height, std::uint32_t colour) const
{
    for (int j = y; j < y + height; ++j) {
        for (int i = x; i < x + width; ++i) {
            if (dot(i, j) != colour) return false;
        }
    }
    return true;
}

}  // namespace testing_window
