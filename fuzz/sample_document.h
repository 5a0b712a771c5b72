#pragma once
// A document of numbered lines, some of them coloured, CR LF ended: the
// bulk that fuzzed text is put in front of, so that inputs reach many pages
// and the 999-line limit without being large.

#include <string>

namespace fuzz {

std::string sampleDocument(int lines);

}  // namespace fuzz
