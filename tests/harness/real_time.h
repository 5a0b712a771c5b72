#pragma once
// A real printer target answers in real time, which the headless PC's
// virtual clock does not wait for: these let the viewer go on, step by
// step, until what the test waits for shows, for at most twenty seconds.

#include <functional>
#include <string_view>

#include "harness/viewer_session.h"

namespace testing_pc {

bool goesOnUntil(ViewerSession& v, const std::function<bool()>& condition);
// Until the text shows at the place.
bool showsWithin(ViewerSession& v, int row, int column, std::string_view text);
// Until the text shows anywhere on the screen.
bool showsWithin(ViewerSession& v, std::string_view text);

}  // namespace testing_pc
