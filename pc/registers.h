#pragma once
// The register set handed to a BIOS, DOS or mouse-driver call: ten 16-bit
// registers in the order FLAGS, AX, BX, CX, DX, SI, DI, BP, DS, ES.

#include <array>
#include <cstdint>

namespace pc {

enum class Reg : int { Flags = 0, Ax, Bx, Cx, Dx, Si, Di, Bp, Ds, Es };

inline constexpr std::uint16_t kCarryFlag = 0x0001;
inline constexpr std::uint16_t kZeroFlag = 0x0040;

struct Registers {
    std::array<std::uint16_t, 10> words{};

    std::uint16_t& operator[](int index) { return words.at(static_cast<std::size_t>(index)); }
    std::uint16_t operator[](int index) const { return words.at(static_cast<std::size_t>(index)); }
    std::uint16_t& operator[](Reg r) { return words[static_cast<std::size_t>(r)]; }
    std::uint16_t operator[](Reg r) const { return words[static_cast<std::size_t>(r)]; }

    std::uint8_t high(Reg r) const { return static_cast<std::uint8_t>((*this)[r] >> 8); }
    std::uint8_t low(Reg r) const { return static_cast<std::uint8_t>((*this)[r] & 0xFF); }
    void setHigh(Reg r, std::uint8_t v) { (*this)[r] = static_cast<std::uint16_t>(((*this)[r] & 0x00FF) | (v << 8)); }
    void setLow(Reg r, std::uint8_t v) { (*this)[r] = static_cast<std::uint16_t>(((*this)[r] & 0xFF00) | v); }

    bool flag(std::uint16_t mask) const { return ((*this)[Reg::Flags] & mask) != 0; }
    void setFlag(std::uint16_t mask, bool on)
    {
        auto& f = (*this)[Reg::Flags];
        f = static_cast<std::uint16_t>(on ? (f | mask) : (f & ~mask));
    }
};

}  // namespace pc
