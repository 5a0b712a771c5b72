#pragma once
// The interrupt vector table: 256 far pointers, as DOS gets and sets them.

#include <array>
#include <cstdint>

namespace pc {

struct FarPointer {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
    std::uint32_t linear() const { return (static_cast<std::uint32_t>(segment) << 4) + offset; }
    friend bool operator==(const FarPointer&, const FarPointer&) = default;
};

class InterruptVectors {
public:
    FarPointer get(int number) const { return table_[static_cast<std::size_t>(number & 0xFF)]; }
    void set(int number, FarPointer target) { table_[static_cast<std::size_t>(number & 0xFF)] = target; }

private:
    std::array<FarPointer, 256> table_{};
};

}  // namespace pc
