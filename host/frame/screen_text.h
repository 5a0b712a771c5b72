#pragma once
// The text of a frame as UTF-8 lines, trailing blanks dropped, down to the
// last row that holds anything: what stays behind when a DOS program ends.

#include <string>
#include <vector>

#include "host/frame/frame.h"

namespace host {

std::string rowText(const Frame& frame, int row);
std::vector<std::string> screenText(const Frame& frame);

}  // namespace host
