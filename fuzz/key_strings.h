#pragma once
// Keys as the viewer's input reads them: an ordinary key is the string of
// its character, an extended key character 0 followed by its scan code, a
// mouse step the string of the cursor key it stands for; the code of a key
// string is its character, or minus the scan code of an extended key.

#include <string>

#include "pc/keyboard.h"

namespace fuzz {

std::string keyString(pc::BiosKey key);
int keyCode(const std::string& keyString);

// The step that one pass's motion counts give: only motion of 6 mickeys or
// more counts, the larger direction wins, equal sizes give none ("").
std::string mouseStep(int horizontal, int vertical);

}  // namespace fuzz
