#pragma once
// The text of the screen as UTF-8 lines, trailing blanks dropped, down to the
// last row that holds anything: what stays behind when a DOS program ends.

#include <string>
#include <vector>

#include "platform/video.h"

namespace pc {

std::string rowText(const Video& video, int row);
std::vector<std::string> screenText(const Video& video);

}  // namespace pc
