#pragma once
// PRINT USING's number pictures such as "###" and "###/###": each run of '#'
// takes the next number right-aligned in as many columns; a number too wide
// for its places is written in full behind a '%'. Other characters stand as
// they are.

#include <initializer_list>
#include <string>
#include <string_view>

namespace pc {

std::string formatUsing(std::string_view picture, std::initializer_list<int> numbers);

}  // namespace pc
