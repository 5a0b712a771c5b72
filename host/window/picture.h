#pragma once
// The text screen as the adapter puts it on its monitor, dot for dot and
// scan line for scan line, drawn from the shared frame: character cells 8 or
// 9 dots wide in the adapter's font, the colours of the palette and DAC or a
// monochrome monitor's intensities, blinking characters and the cursor.

#include <bitset>
#include <cstdint>
#include <vector>

#include "host/frame/frame.h"
#include "host/window/console_fonts.h"

namespace host::window {

struct PictureFormat {
    int cellWidth = 9;
    // The picture's dots across and scan lines down.
    int dots = 720;
    int lines = 400;
    // Frames a second: the blink counts frames.
    int refreshHz = 70;
    friend bool operator==(const PictureFormat&, const PictureFormat&) = default;
};

PictureFormat pictureFormat(const FrameGeometry& geometry);

// What blinks, at a moment of machine time: characters 16 frames on and 16
// off, the cursor twice as fast.
struct BlinkPhase {
    bool text = true;
    bool cursor = true;
    friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};
BlinkPhase blinkPhaseAt(int refreshHz, std::int64_t micros);
// The next moment after `micros` at which a phase turns.
std::int64_t nextBlinkTurn(int refreshHz, std::int64_t micros);

// A DAC colour as a pixel: 0xAARRGGBB.
std::uint32_t pixelOf(pc::Rgb colour);

// The cursor's scan lines in a cell of the given height, first and last,
// or none (first > last). EGA, VGA and MCGA stretch a cursor set in the
// lines of an 8-line cell to the taller cell, as their BIOS does.
std::pair<int, int> cursorLines(const FrameGeometry& geometry, std::uint8_t start, std::uint8_t end);

class Picture {
public:
    explicit Picture(const ConsoleFonts& fonts)
        : fonts_(fonts)
    {
    }

    // Takes the memory of a picture in this format, all black, before the
    // first draw needs it; may run on another thread until draw() is called,
    // and touches nothing else.
    void prepare(const PictureFormat& format);
    // Draws what differs from the picture before; returns whether any
    // pixel may have changed.
    bool draw(const Frame& frame, const FrameChanges& changes, BlinkPhase phase);
    const PictureFormat& format() const { return format_; }
    // dots x lines pixels, a scan line after another.
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    // The colour around the picture.
    std::uint32_t borderPixel() const { return border_; }
    // Whether the picture shows anything that blinks: its phases matter.
    bool blinks() const { return blinkingText_ || cursorShown_; }

private:
    void drawRow(const Frame& frame, int row, BlinkPhase phase);
    void drawCursor(const Frame& frame, BlinkPhase phase);

    const ConsoleFonts& fonts_;
    PictureFormat format_;
    bool drawn_ = false;
    std::vector<std::uint32_t> pixels_;
    std::uint32_t border_ = 0xFF000000;
    BlinkPhase phase_;
    FrameCursor cursor_;
    bool blinkingText_ = false;
    bool cursorShown_ = false;
};

}  // namespace host::window
