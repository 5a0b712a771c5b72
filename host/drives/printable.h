#pragma once
// Names and reasons from a source's bytes, fit for a line on a terminal.

#include <string>
#include <string_view>

namespace host::drives {

// The text with control bytes shown as "?".
std::string printableName(std::string_view name);

}  // namespace host::drives
