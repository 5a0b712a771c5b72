#include "pc/keyboard_line.h"

#include <algorithm>

#include "pc/console.h"

namespace pc {

bool KeyboardLine::send(BiosKey key, std::int64_t now)
{
    if (keys_.size() == kCapacity) return false;
    // A key after a quiet moment goes at once.
    if (keys_.empty()) nextSlot_ = std::max(nextSlot_, now);
    keys_.push_back(key);
    return true;
}

std::optional<BiosKey> KeyboardLine::arrive(std::int64_t now)
{
    if (keys_.empty() || now < nextSlot_) return std::nullopt;
    const auto key = keys_.front();
    keys_.pop_front();
    // A key time after this key came, however late it was looked for: a
    // host that was held up (the whole machine stood still) hands the PC
    // no burst that would overflow its buffer.
    nextSlot_ = now + kKeyMicros;
    return key;
}

std::int64_t KeyboardLine::nextArrival() const { return keys_.empty() ? kNoDeadline : nextSlot_; }

}  // namespace pc
