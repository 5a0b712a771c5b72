#pragma once
// WACHTOPREACTIE: waits for a key, a mouse click or SEC seconds, whichever
// comes first. SEC of 0 or less waits without limit. A waiting key is taken
// away; a click ends the wait when the button is released.

#include "kepdorv/kit.h"

namespace kepdorv {

void WACHTOPREACTIE(Kit& kit, float SEC);

}  // namespace kepdorv
