#pragma once
// A document of numbered lines, CR LF ended: the bulk that fuzzed text is
// put in front of, so that inputs reach many pages and the 999-line limit
// without being large. Its lines take the shapes the colour rules tell
// apart: plain, coloured, an "m" before a sequence, empty parameters, a lone
// ESC, a colour left in force at the line's end, a sequence with no "m" and
// text past the row's end.

#include <string>

namespace fuzz {

std::string sampleDocument(int lines);

}  // namespace fuzz
