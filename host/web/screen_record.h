#pragma once
// A frame as the page's test hook returns it: JSON with each row's text (as
// the PC's glyphs show it, in UTF-8) and its attributes (two hex digits a
// cell), the cursor and the geometry.

#include <string>

#include "host/frame/frame.h"

namespace host::web {

std::string screenRecord(const Frame& frame);

}  // namespace host::web
