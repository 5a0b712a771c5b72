#pragma once
// The display adapter a machine is built with, and what each kind can do.

#include <optional>
#include <string_view>

namespace pc {

enum class Adapter { Mda, Hercules, Cga, Ega, EgaMono, Vga, VgaMono, Mcga };

std::optional<Adapter> adapterFromName(std::string_view name);
std::string_view adapterName(Adapter adapter);

// The adapter starts in mode 7 (monochrome text) instead of mode 3.
bool startsMonochrome(Adapter adapter);
// Answers the EGA information call (INT 10h AH=12h BL=10h): EGA and VGA.
bool hasEgaBios(Adapter adapter);
// Answers the display combination call (INT 10h AX=1A00h): VGA and MCGA.
bool hasDisplayCombination(Adapter adapter);
bool isVga(Adapter adapter);
// Has the 256-entry DAC behind ports 3C6h, 3C8h and 3C9h.
bool hasDac(Adapter adapter);

}  // namespace pc
