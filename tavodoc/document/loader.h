#pragma once
// READTEXT: loads the document TEKST into the line store, showing the first
// screenful and a line counter as it reads, and appends the end marker.
// A document that is missing or cannot be opened is reported, and READTEXT
// answers NO: the viewer then goes back to the desktop.

#include <string_view>

#include "tavodoc/shell/context.h"

namespace tavodoc {

// "[END OF FILE]" in bright white on blue, then grey on black again.
inline constexpr std::string_view END_OF_FILE_MARKER = "\x1B[0;1;37;44m[END OF FILE]\x1B[0m";

Integer READTEXT(Context& ctx);

}  // namespace tavodoc
