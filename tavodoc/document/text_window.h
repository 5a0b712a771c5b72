#pragma once
// The text window between the bars: a full repaint from a top line, and the
// BIOS scroll that moves a rectangle by whole rows.

#include "tavodoc/shell/context.h"

namespace tavodoc {

// Paints rows 2 to SCREENSIZE - 1 from line CURPOS on and writes CURPOS
// into the status bar's counter. Leaves the colour at 7 on 0.
void REFRESHSCREEN(Context& ctx, Integer CURPOS, Integer SCREENSIZE);
// DIRECTION > 0 moves the rectangle's contents up that many rows, < 0 down,
// 0 blanks it; vacated rows become blanks in grey on black.
void SCROLLWINDOW(Context& ctx, Integer DIRECTION, Integer top, Integer left, Integer bottom, Integer right);
// Rewrites the top line in columns 72 to 74 of the status bar.
void showTopLine(Context& ctx, Integer line);
// A line of the store; an index outside it reads as an empty line.
const std::string& storedLine(const Context& ctx, int index);

}  // namespace tavodoc
