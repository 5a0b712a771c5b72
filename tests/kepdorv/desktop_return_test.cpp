/*
 * Checks that the return to the desktop clears the screen, leaves one farewell line and ends the
 * program by exception.
 */
#include "kepdorv/desktop_return.h"

#include <gtest/gtest.h>

#include "harness/machine_fixture.h"

namespace {

using testing_pc::attribute;
using testing_pc::TestPc;

TEST(DesktopReturn, FarewellLineInGreyOnBlackThenTheProcessEnds)
{
    TestPc t;
    kepdorv::Kit kit{t.runtime};
    // Colours other than 7 on 0, and text down in row 10, so that leftovers would fail the checks
    // below.
    t.runtime.color(15, 4);
    t.runtime.locate(10, 10);
    t.runtime.print("old text");
    EXPECT_THROW(kepdorv::TERUGNAARDESKTOP(kit), pc::ProgramEnd);

    const std::string farewell = "Eigenlijk nu terug naar KEP Desktop...";
    EXPECT_EQ(t.text(1, 1, 38), farewell);
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(t.attr(1, column), attribute(7, 0)) << column;
    // The farewell takes columns 1 to 38; 42 blanks complete the 80.
    EXPECT_EQ(t.text(1, 39, 42), std::string(42, ' '));
    EXPECT_EQ(t.text(10, 10, 8), std::string(8, ' '));
    EXPECT_EQ(t.machine.video().cursorRow(), 1);
    EXPECT_EQ(t.machine.video().cursorColumn(), 0);
}

}  // namespace
