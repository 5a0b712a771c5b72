#pragma once
// KEPDORV, the display kit the magazine's programs share: its constants and
// its variables. A program's context extends the kit.

#include <cstdint>

#include "pc/runtime.h"

namespace kepdorv {

using Integer = std::int16_t;

inline constexpr Integer YES = -1, NO = 0;
inline constexpr Integer UP = -1, DOWN = 1;

// Register numbers of the register set handed to BIOS, DOS and mouse calls.
inline constexpr int FLAGS = 0, AX = 1, BX = 2, CX = 3, DX = 4, SI = 5, DI = 6, BP = 7, DS = 8, ES = 9;

inline constexpr Integer ZWART = 0, BLAUW = 1, GROEN = 2, CYAAN = 3, ROOD = 4, MAGENTA = 5, BRUIN = 6, GRIJS = 7;
inline constexpr Integer FEL = 8;
inline constexpr Integer GEEL = 14, WIT = 15;
inline constexpr Integer BLINK = 16;

// Flags of VIDEOKAART, the display adapter class found at start-up.
inline constexpr std::uint8_t MONO_MODE = 1, COLOUR_MODE = 2, EGA_MONO = 4, EGA_COLOUR = 8 | 16, VGA_MCGA = 32,
                              HERCULES = 64;

struct Kit {
    explicit Kit(pc::Runtime& runtime)
        : pc(runtime)
    {
    }

    pc::Runtime& pc;
    Integer MUISJA = NO;
    Integer DISKNUMMER = 0;
    std::uint8_t VIDEOKAART = 0;
};

}  // namespace kepdorv
