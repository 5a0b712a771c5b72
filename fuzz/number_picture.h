#pragma once
// A whole number written into a picture of `places` "#" signs: right-aligned
// in as many columns, or in full behind a "%" when it is too wide.

#include <string>

namespace fuzz {

std::string numberPicture(int places, long long number);

}  // namespace fuzz
