#pragma once
// The mouse buttons a live display holds down, as the PC's driver takes
// them. The host numbers them as X11, ncurses and SDL do: 1 left, 2
// middle, 3 right.

#include <cstdint>

namespace host {

class HeldButtons {
public:
    // Both return false for a button the PC's mouse does not have.
    bool press(int hostButton);
    bool release(int hostButton);
    // For pc::Machine::mouseButtons.
    std::uint16_t mask() const { return mask_; }

private:
    std::uint16_t mask_ = 0;
};

}  // namespace host
