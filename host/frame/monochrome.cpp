/*
 * Works out a cell's shades and underline on a monochrome monitor, by the attribute alone for MDA
 * and Hercules and through the frame's colours for other adapters.
 */
#include "host/frame/monochrome.h"

#include <algorithm>

namespace host {

namespace {

bool decidesByAttribute(pc::Adapter adapter) { return adapter == pc::Adapter::Mda || adapter == pc::Adapter::Hercules; }

int shadeOf(pc::Rgb grey)
{
    // The brightest channel decides: 42 gives 7, 63 gives 15.
    const int level = std::max({grey.r, grey.g, grey.b});
    if (level < 11) return 0;
    if (level < 32) return 8;
    if (level < 53) return 7;
    return 15;
}

}  // namespace

MonochromeCell monochromeCell(const Frame& frame, std::uint8_t attribute)
{
    MonochromeCell cell;
    cell.blinks = frame.blink() && (attribute & 0x80);
    const int foreground = attribute & 7, background = attribute >> 4 & 7;
    if (!decidesByAttribute(frame.geometry().adapter)) {
        cell.foreground = shadeOf(frame.colour(attribute & 15));
        // With blinking off, bit 7 belongs to the background, so F0 takes colour 15, not 7.
        cell.background = shadeOf(frame.colour(frame.blink() ? background : attribute >> 4));
        cell.underline = foreground == 1 && background == 0;
        return cell;
    }
    // Bit 3 is left out of the test, so 78 is reverse video like 70.
    if (foreground == 0 && (background == 0 || background == 7)) {
        cell.foreground = 0;
        cell.background = background == 7 ? 7 : 0;
        return cell;
    }
    cell.foreground = attribute & 8 ? 15 : 7;
    cell.underline = foreground == 1;
    return cell;
}

}  // namespace host
