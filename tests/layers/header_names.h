#pragma once
// Which headers belong to the language and to the system rather than to a
// library: the only ones a layer may include without naming where they
// come from.

#include <string_view>

namespace testing_layers {

// A header of the C++20 standard library, the C library's in their <cname> form.
bool isStandardCppHeader(std::string_view header);
// A header of the C standard library or of POSIX, or one of the few other
// headers every Unix has.
bool isSystemHeader(std::string_view header);

}  // namespace testing_layers
