#pragma once

#include <cstdint>

namespace pc {

// The nearest whole number, halves away from zero, as std::llround gives it,
// but written out: the viewer calls into the maths library for nothing else,
// and so does not map it at every start. Exact for every double in range: the
// fraction left after truncation is itself a double.
constexpr std::int64_t roundToWhole(double value)
{
    const auto whole = static_cast<std::int64_t>(value);
    const double fraction = value - static_cast<double>(whole);
    if (fraction >= 0.5) return whole + 1;
    if (fraction <= -0.5) return whole - 1;
    return whole;
}

}  // namespace pc
