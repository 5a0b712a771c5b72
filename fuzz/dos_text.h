#pragma once
// The lines of a DOS text file, by the rules of DOS text files: a line ends
// at a carriage return, and a line feed right after it belongs to the same
// line end; a line feed on its own ends a line too; CTRL-Z (26) ends the
// file, whatever follows it; a last line without a terminator is a line.

#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

std::vector<std::string> dosTextLines(std::string_view bytes);

}  // namespace fuzz
