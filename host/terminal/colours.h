#pragma once
// How a cell's attribute becomes terminal colours: the PC colours of its
// foreground and background, and those colours at the terminal's depth.

#include <cstdint>

#include "host/frame/frame.h"
#include "pc/video.h"

namespace host::terminal {

enum class ColourDepth { Direct, Cube256, Ansi16, Ansi8, None };

// What a cell looks like in PC terms: colours 0 to 15 and the effects.
struct CellLook {
    int foreground = 7;
    int background = 0;
    bool blink = false;
    bool underline = false;
    friend bool operator==(const CellLook&, const CellLook&) = default;
};

// Colour text modes: bit 7 blinks while blinking is on, else it brightens
// the background. Mode 7: the shades of the monochrome monitor, as grey
// text colours, and its underline.
CellLook lookOf(const Frame& frame, std::uint8_t attribute);

// A cell that shows nothing: a blank glyph, or its colours equal.
bool showsNoGlyph(std::uint8_t character, const CellLook& look);
// Cells that show nothing look alike whatever their foreground, so they take
// the foreground (and blink) of the nearest cell on the same background that
// shows a glyph, grey if there is none: a row then changes colours as seldom
// as possible.
void shareBlankForegrounds(CellLook* looks, const bool* blank, int count);

// The nearest entry of the xterm 256-colour cube (16 to 231).
int cubeIndex(pc::Rgb colour);
// A PC colour (BIOS order: black, blue, green, cyan, red, magenta, brown,
// grey, then the bright ones) as the ANSI colour of the same name.
int ansiIndex(int pcColour);
// 0xRRGGBB for a direct-colour terminal. Values below 8 would select the
// terminal's own palette, so black is sent as the darkest green instead.
std::uint32_t directValue(pc::Rgb colour);
// A 6-bit DAC component on the 0 to 255 scale.
int eightBit(int sixBit);

}  // namespace host::terminal
