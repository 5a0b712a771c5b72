#pragma once
// The BIOS keyboard buffer: 15 keys, each an ASCII code and a scan code.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace pc {

struct BiosKey {
    std::uint8_t ascii = 0;
    std::uint8_t scan = 0;
    // Cursor keys, function keys and Alt combinations have no ASCII code.
    bool extended() const { return ascii == 0 || ascii == 0xE0; }
    friend bool operator==(const BiosKey&, const BiosKey&) = default;
};

class Keyboard {
public:
    static constexpr std::size_t kCapacity = 15;

    // Returns false when the buffer is full; the key is lost, as on the PC.
    bool push(BiosKey key);
    std::optional<BiosKey> peek() const;
    std::optional<BiosKey> pop();
    std::size_t size() const { return count_; }
    void clear() { head_ = count_ = 0; }

private:
    std::array<BiosKey, kCapacity> slots_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace pc
