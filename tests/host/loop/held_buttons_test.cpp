/*
 * Follows the mouse driver's button mask while the host's numbered buttons are pressed and
 * released.
 */
#include "host/loop/held_buttons.h"

#include <gtest/gtest.h>

#include "pc/mouse.h"

namespace {

TEST(HeldButtons, TheHostsButtonsOneTwoThreeAreTheDriversLeftMiddleAndRight)
{
    host::HeldButtons held;
    EXPECT_TRUE(held.press(1));
    EXPECT_TRUE(held.press(2));
    EXPECT_EQ(held.mask(), pc::Mouse::kLeft | pc::Mouse::kMiddle);
    EXPECT_TRUE(held.press(3));
    EXPECT_TRUE(held.release(1));
    // The result says whether the number is one of the PC's buttons, not whether the mask changed.
    EXPECT_TRUE(held.release(1));
    EXPECT_EQ(held.mask(), pc::Mouse::kMiddle | pc::Mouse::kRight);
    // The wheel and side buttons are none of the PC's.
    EXPECT_FALSE(held.press(4));
    EXPECT_FALSE(held.press(8));
    EXPECT_FALSE(held.release(0));
    EXPECT_EQ(held.mask(), pc::Mouse::kMiddle | pc::Mouse::kRight);
}

}  // namespace
