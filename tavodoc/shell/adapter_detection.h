#pragma once
// Finds the display adapter class VIDEOKAART from the video mode the program
// was started in, the EGA information, the display combination code and, in
// mode 7, the Hercules card's toggling status bit.

#include <cstdint>

#include "pc/runtime.h"

namespace tavodoc {

std::uint8_t detectAdapterClass(pc::Runtime& pc);

}  // namespace tavodoc
