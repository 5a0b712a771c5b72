#pragma once
// The mouse driver: motion counters in mickeys, the button state with its
// press and release counts, and the pointer position in the driver's virtual
// 640-by-(rows*8) text screen.

#include <array>
#include <cstdint>

namespace pc {

struct MouseMotion {
    std::int16_t horizontal = 0;
    std::int16_t vertical = 0;
};

// What functions 5 and 6 report of one button: how often it went down (or
// up) since the last such call, and where the pointer was the last time.
struct ButtonTransitions {
    std::uint16_t count = 0;
    int x = 0, y = 0;
};

class Mouse {
public:
    static constexpr std::uint16_t kLeft = 1, kRight = 2, kMiddle = 4;
    // The driver's default ratio for a text cell of 8 by 8 virtual pixels:
    // what a display hands over for the pointer moving one cell.
    static constexpr int kMickeysPerColumn = 8, kMickeysPerRow = 16;

    // Motion from the hardware; the driver's default ratio is 8 mickeys to 8
    // pixels horizontally and 16 mickeys to 8 pixels vertically.
    void addMotion(int mickeysRight, int mickeysDown);
    void setButtons(std::uint16_t mask);
    // The buttons that are down now.
    std::uint16_t buttons() const { return buttons_; }

    // Function 3: the buttons that are down. A press the program has not
    // seen yet shows as down once, even when its release came with it: a
    // tight poll on the PC never misses a click, however short.
    std::uint16_t readButtons();
    // Functions 5 and 6 for a button (0 left, 1 right, 2 middle); they
    // reset the button's count.
    ButtonTransitions takePresses(int button);
    ButtonTransitions takeReleases(int button);

    // Function 0: resets the driver and reports its presence.
    void reset(int rows);
    // Function 0Bh: the motion since the previous call, and resets it.
    MouseMotion takeMotion();
    int x() const { return x_; }
    int y() const { return y_; }
    void setRows(int rows);

private:
    std::int32_t motionX_ = 0, motionY_ = 0;
    int x_ = 320, y_ = 100;
    int subY_ = 0;
    int rows_ = 25;
    std::uint16_t buttons_ = 0;
    // Presses that function 3 has not reported yet.
    std::uint16_t unseenPresses_ = 0;
    std::array<ButtonTransitions, 3> presses_{}, releases_{};
};

}  // namespace pc
