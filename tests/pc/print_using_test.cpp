/*
 * Checks how formatUsing fills fields of # signs, with the text around them copied as it stands.
 */
#include "pc/print_using.h"

#include <gtest/gtest.h>

namespace {

using pc::formatUsing;

TEST(PrintUsing, RightAlignedOrInFullBehindAPercentSign)
{
    EXPECT_EQ(formatUsing("###", {1}), "  1");
    EXPECT_EQ(formatUsing("###", {999}), "999");
    // Four digits do not fit three places, so the number is not cut but printed whole behind a %
    // sign, making the result longer than the field.
    EXPECT_EQ(formatUsing("###", {1000}), "%1000");
    EXPECT_EQ(formatUsing("###/###", {0, 0}), "  0/  0");
    EXPECT_EQ(formatUsing("###/###", {7, 42}), "  7/ 42");
    EXPECT_EQ(formatUsing("###/###", {1000, 999}), "%1000/999");
    EXPECT_EQ(formatUsing("KEP Dorvelint ##", {11}), "KEP Dorvelint 11");
    EXPECT_EQ(formatUsing("  Pagina ##  ", {3}), "  Pagina  3  ");
    EXPECT_EQ(formatUsing("##", {123}), "%123");
}

}  // namespace
