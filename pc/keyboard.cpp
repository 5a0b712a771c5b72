#include "pc/keyboard.h"

namespace pc {

bool Keyboard::push(BiosKey key)
{
    if (count_ == kCapacity) return false;
    slots_[(head_ + count_) % kCapacity] = key;
    ++count_;
    return true;
}

std::optional<BiosKey> Keyboard::peek() const
{
    if (count_ == 0) return std::nullopt;
    return slots_[head_];
}

std::optional<BiosKey> Keyboard::pop()
{
    auto key = peek();
    if (key) {
        head_ = (head_ + 1) % kCapacity;
        --count_;
    }
    return key;
}

}  // namespace pc
