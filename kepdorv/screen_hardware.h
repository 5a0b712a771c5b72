#pragma once
// Blink or bright backgrounds, one VGA palette colour, and the wait for a
// vertical retrace, each chosen by the adapter class VIDEOKAART.

#include "kepdorv/kit.h"

namespace kepdorv {

// Non-zero AAN: bright backgrounds (blinking off); zero: blinking.
void FELLEACHTERGROND(Kit& kit, Integer AAN);
// Text colour A (0 to 15) becomes R, G, B (0 to 63); only on VGA and MCGA.
void XPALETTE(Kit& kit, Integer A, Integer R, Integer G, Integer B);
// Returns at the start of the next vertical retrace; only on VGA and MCGA.
void RETRACE(Kit& kit);

}  // namespace kepdorv
