#pragma once
// A PC on the window display for a test, under SDL's offscreen video driver:
// nothing shows, but everything is rendered and can be read back.

#include <cstdint>

#include "host/window/window_display.h"
#include "pc/machine.h"

namespace testing_window {

// Chooses SDL's offscreen video and dummy audio drivers for this process.
void useOffscreenSdl();

// The cursor starts switched off.
struct WindowPc {
    explicit WindowPc(pc::Adapter adapter = pc::Adapter::Vga);

    host::window::WindowDisplay display;
    pc::Machine machine;

    // Presents the screen as it stands, without waiting for input.
    void show() { display.idle(machine, display.now()); }
    // Shows, then reads the picture back at its whole multiples.
    void look();
    // A dot of the picture, counted in the adapter's dots and scan lines.
    std::uint32_t dot(int x, int y) const { return picture.at(x * multipleX, y * multipleY); }
    // Whether every dot in a rectangle of the picture has this colour.
    bool all(int x, int y, int width, int height, std::uint32_t colour) const;
    void put(int row, int column, std::uint8_t character, std::uint8_t attribute)
    {
        machine.video().put(row, column, character, attribute);
    }

    host::window::Pixels picture;
    int multipleX = 1, multipleY = 1;
};

}  // namespace testing_window
