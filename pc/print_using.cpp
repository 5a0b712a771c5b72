/*
 * Fills number pictures in one pass from left to right, copying other characters through.
 */
#include "pc/print_using.h"

namespace pc {

std::string formatUsing(std::string_view picture, std::initializer_list<int> numbers)
{
    std::string out;
    auto next = numbers.begin();
    for (std::size_t i = 0; i < picture.size();) {
        if (picture[i] != '#') {
            out.push_back(picture[i++]);
            continue;
        }
        std::size_t places = 0;
        while (i < picture.size() && picture[i] == '#') {
            ++places;
            ++i;
        }
        // When the numbers run out, the digits stay empty and the run becomes blanks. A minus sign
        // takes up a place too: -12 in "##" gives "%-12".
        const std::string digits = next != numbers.end() ? std::to_string(*next++) : std::string();
        if (digits.size() > places) {
            out += "%" + digits;
        } else {
            out += std::string(places - digits.size(), ' ') + digits;
        }
    }
    return out;
}

}  // namespace pc
