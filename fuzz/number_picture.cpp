#include "number_picture.h"

namespace fuzz {

std::string numberPicture(int places, long long number)
{
    const std::string digits = std::to_string(number);
    if (static_cast<int>(digits.size()) > places) return "%" + digits;
    return std::string(static_cast<std::size_t>(places) - digits.size(), ' ') + digits;
}

}  // namespace fuzz
