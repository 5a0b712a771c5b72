/*
 * Turns raw mouse motion and button masks into the state that the driver calls read. Motion feeds
 * two independent results, the saturating mickey counters and the clamped pointer position, so
 * motion still counts while the pointer rests against an edge. Button changes are counted per
 * button until a take call clears them.
 */
#include "pc/mouse.h"

#include <algorithm>
#include <limits>

namespace pc {

namespace {
std::int16_t saturate(std::int32_t v)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}
}  // namespace

void Mouse::addMotion(int mickeysRight, int mickeysDown)
{
    motionX_ = saturate(motionX_ + mickeysRight);
    motionY_ = saturate(motionY_ + mickeysDown);
    x_ = std::clamp(x_ + mickeysRight, 0, 639);
    // Two vertical mickeys make one pixel, and the odd one is carried over: 3 moves the pointer by
    // 1 and keeps 1, and a further 1 then completes the next pixel. Division and remainder both
    // truncate toward zero, so upward motion works the same way with a negative carry.
    subY_ += mickeysDown;
    y_ = std::clamp(y_ + subY_ / 2, 0, rows_ * 8 - 1);
    subY_ %= 2;
}

void Mouse::setButtons(std::uint16_t mask)
{
    mask &= 7;
    for (int button = 0; button < 3; ++button) {
        const auto bit = static_cast<std::uint16_t>(1 << button);
        // Only a button whose state changed is counted, so sending the same mask again has no
        // effect.
        if ((mask & bit) == (buttons_ & bit)) continue;
        auto& transitions = (mask & bit) ? presses_[button] : releases_[button];
        ++transitions.count;
        transitions.x = x_;
        transitions.y = y_;
    }
    // This needs the old buttons_ to tell new presses from held ones, so it must come before the
    // assignment.
    unseenPresses_ |= mask & ~buttons_;
    buttons_ = mask;
}

std::uint16_t Mouse::readButtons()
{
    const auto shown = static_cast<std::uint16_t>(buttons_ | unseenPresses_);
    unseenPresses_ = 0;
    return shown;
}

ButtonTransitions Mouse::takePresses(int button)
{
    const auto taken = presses_[static_cast<std::size_t>(button)];
    presses_[static_cast<std::size_t>(button)].count = 0;
    return taken;
}

ButtonTransitions Mouse::takeReleases(int button)
{
    const auto taken = releases_[static_cast<std::size_t>(button)];
    releases_[static_cast<std::size_t>(button)].count = 0;
    return taken;
}

void Mouse::reset(int rows)
{
    setRows(rows);
    x_ = 320;
    y_ = rows_ * 4;
    subY_ = 0;
    motionX_ = motionY_ = 0;
    unseenPresses_ = 0;
    presses_ = {};
    releases_ = {};
}

MouseMotion Mouse::takeMotion()
{
    MouseMotion m{saturate(motionX_), saturate(motionY_)};
    motionX_ = motionY_ = 0;
    return m;
}

void Mouse::setRows(int rows)
{
    rows_ = rows;
    y_ = std::min(y_, rows_ * 8 - 1);
}

}  // namespace pc
