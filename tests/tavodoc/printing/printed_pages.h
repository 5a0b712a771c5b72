#pragma once
// What a print job of the test documents looks like on paper, and a way to
// follow the viewer while a real printer target takes its time.

#include <functional>
#include <string>
#include <string_view>

#include "harness/viewer_session.h"

namespace testing_printing {

// The footer of a page of the viewer's own document title.
std::string footer(int page);
// What the printer receives for the first `count` lines of the store, as
// the store holds them: "Regel n" up to `documentLines`, then empty lines.
std::string expectedJob(int count, int documentLines);
// A real target answers in real time, which the headless PC's virtual
// clock does not wait for: lets the viewer go on until the condition holds,
// for at most twenty seconds.
bool goesOnUntil(testing_pc::ViewerSession& v, const std::function<bool()>& condition);
// A real target answers in real time, which the headless PC's virtual
// clock does not wait for: lets the viewer go on until the text shows at
// the place, for at most twenty seconds.
bool showsWithin(testing_pc::ViewerSession& v, int row, int column, std::string_view text);
// The same, anywhere on the screen.
bool showsWithin(testing_pc::ViewerSession& v, std::string_view text);

}  // namespace testing_printing
