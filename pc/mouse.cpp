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
    subY_ += mickeysDown;
    y_ = std::clamp(y_ + subY_ / 2, 0, rows_ * 8 - 1);
    subY_ %= 2;
}

void Mouse::reset(int rows)
{
    setRows(rows);
    x_ = 320;
    y_ = rows_ * 4;
    subY_ = 0;
    motionX_ = motionY_ = 0;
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
