#pragma once
// The line from the keyboard to the PC. Keys the host hands over all at once
// (a paste, a burst of input over a slow link) reach the BIOS buffer no faster
// than a PC keyboard sends them, also after the whole machine stood still (a
// host held up), so a program that reads its keys loses none; one that does
// not fills the buffer as on the PC.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "pc/keyboard.h"

namespace pc {

class KeyboardLine {
public:
    // A key every 10 ms: faster than any typematic rate or host key repeat,
    // so holding a key down never piles keys up behind it.
    static constexpr std::int64_t kKeyMicros = 10000;
    // What the line holds at most, about two and a half seconds of keys.
    static constexpr std::size_t kCapacity = 256;

    // Returns false when the line is full: the key is lost.
    bool send(BiosKey key, std::int64_t now);
    // The next key whose moment has come.
    std::optional<BiosKey> arrive(std::int64_t now);
    // When the next key arrives; kNoDeadline with none on the way.
    std::int64_t nextArrival() const;
    bool empty() const { return keys_.empty(); }

private:
    std::deque<BiosKey> keys_;
    // The earliest moment the next key can arrive.
    std::int64_t nextSlot_ = 0;
};

}  // namespace pc
