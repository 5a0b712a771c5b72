#include "pc/rounding.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Written out by hand, the rounding must still be the library's to the last
// bit: halves away from zero, and no double rounding just below a half.
TEST(RoundToWhole, AgreesWithTheLibrary)
{
    const double justBelowHalf = std::nextafter(0.5, 0.0);
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             -0.5,
                             1.5,
                             -1.5,
                             2.5,
                             -2.5,
                             justBelowHalf,
                             -justBelowHalf,
                             0.49,
                             54925.4,
                             1e15 + 0.5,
                             4503599627370495.5,
                             9007199254740993.0,
                             -123456.75,
                             std::nextafter(2.5, 3.0),
                             std::nextafter(2.5, 2.0)};
    for (const double value : values) {
        EXPECT_EQ(pc::roundToWhole(value), std::llround(value)) << value;
    }
}

}  // namespace
