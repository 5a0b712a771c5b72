#include "tavodoc/windows/empty_screen.h"

#include <gtest/gtest.h>

#include "harness/machine_fixture.h"

namespace {

using testing_pc::attribute;
using testing_pc::TestPc;

class EmptyScreen : public ::testing::TestWithParam<int> {};

void expectBar(const TestPc& t, int row)
{
    EXPECT_EQ(t.character(row, 1), 221);
    EXPECT_EQ(t.text(row, 2, 78), std::string(78, ' '));
    EXPECT_EQ(t.character(row, 80), 222);
    for (int column = 1; column <= 80; ++column)
        EXPECT_EQ(t.attr(row, column), attribute(0, 3)) << row << "," << column;
}

TEST_P(EmptyScreen, BarsAndInvisibleSideLinesCellByCell)
{
    const int n = GetParam();
    TestPc t;
    tavodoc::Context ctx(t.runtime);
    t.runtime.color(14, 1);
    t.runtime.print("left over");
    EMPTYSCREEN(ctx, static_cast<tavodoc::Integer>(n));

    EXPECT_EQ(t.machine.video().rows(), n);
    expectBar(t, 1);
    expectBar(t, n);
    for (int row = 2; row <= n - 1; ++row) {
        EXPECT_EQ(t.character(row, 1), 179) << row;
        EXPECT_EQ(t.attr(row, 1), attribute(0, 0)) << row;
        EXPECT_EQ(t.character(row, 80), 179) << row;
        EXPECT_EQ(t.attr(row, 80), attribute(0, 0)) << row;
        EXPECT_EQ(t.text(row, 2, 78), std::string(78, ' ')) << row;
        for (int column = 2; column <= 79; ++column) ASSERT_EQ(t.attr(row, column), attribute(7, 0)) << row;
    }
    EXPECT_FALSE(t.machine.video().cursorVisible());

    // The status colours stay set for the texts that follow.
    t.runtime.locate(1, 10);
    t.runtime.print("T");
    EXPECT_EQ(t.attr(1, 10), attribute(0, 3));
}

INSTANTIATE_TEST_SUITE_P(Rows, EmptyScreen, ::testing::Values(25, 43, 50));

}  // namespace
