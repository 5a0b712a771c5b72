/*
 * Maps the host's button numbers to the PC mouse's bits and keeps the held ones in one mask; an
 * unknown number maps to 0, so the mask stays unchanged and the call returns false.
 */
#include "host/loop/held_buttons.h"

#include "pc/mouse.h"

namespace host {

namespace {

std::uint16_t pcButton(int hostButton)
{
    switch (hostButton) {
    case 1: return pc::Mouse::kLeft;
    case 2: return pc::Mouse::kMiddle;
    case 3: return pc::Mouse::kRight;
    default: return 0;
    }
}

}  // namespace

bool HeldButtons::press(int hostButton)
{
    mask_ |= pcButton(hostButton);
    return pcButton(hostButton) != 0;
}

bool HeldButtons::release(int hostButton)
{
    mask_ &= static_cast<std::uint16_t>(~pcButton(hostButton));
    return pcButton(hostButton) != 0;
}

}  // namespace host
