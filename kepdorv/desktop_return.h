#pragma once
// TERUGNAARDESKTOP: hands control back to the KEP Desktop with a farewell
// line on a plain screen, and ends the process.

#include <string_view>

#include "kepdorv/kit.h"

namespace kepdorv {

inline constexpr std::string_view FAREWELL = "Eigenlijk nu terug naar KEP Desktop...";

[[noreturn]] void TERUGNAARDESKTOP(Kit& kit);

}  // namespace kepdorv
