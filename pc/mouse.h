#pragma once
// The mouse driver: motion counters in mickeys, the button state and the
// pointer position in the driver's virtual 640-by-(rows*8) text screen.

#include <cstdint>

namespace pc {

struct MouseMotion {
    std::int16_t horizontal = 0;
    std::int16_t vertical = 0;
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
    void setButtons(std::uint16_t mask) { buttons_ = mask & 7; }
    std::uint16_t buttons() const { return buttons_; }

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
};

}  // namespace pc
