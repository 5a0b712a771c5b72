#pragma once
// How a monochrome monitor shows a cell of a mode-7 screen. An MDA or a
// Hercules card decides by the attribute alone: black on black shows
// nothing, black on grey is reverse video, a foreground of 1 underlines, and
// everything else is normal or, with bit 3, bright text on black. An EGA or
// VGA sends the attribute through its palette, whose video and intensity
// bits the monitor shows, so its backgrounds can be lit; it underlines a
// foreground of 1 on black.

#include <cstdint>

#include "host/frame/frame.h"

namespace host {

// The shades as text colours: 0 dark, 8 dim, 7 normal, 15 bright.
struct MonochromeCell {
    int foreground = 7;
    int background = 0;
    bool underline = false;
    bool blinks = false;
    friend bool operator==(const MonochromeCell&, const MonochromeCell&) = default;
};

MonochromeCell monochromeCell(const Frame& frame, std::uint8_t attribute);

}  // namespace host
