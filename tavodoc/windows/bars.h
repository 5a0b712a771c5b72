#pragma once
// The two bars as the viewer's pieces share them: the top bar, which
// carries the title or a notice, and the counter field of the status bar.

#include <initializer_list>
#include <string_view>

#include "tavodoc/shell/context.h"

namespace tavodoc {

// The top bar redrawn: the half blocks at its ends in `edges` on the
// background, the blanks between in `foreground`, which stays set.
void drawTopBar(Context& ctx, Integer edges, Integer foreground, Integer background);
// The top bar in the help colours, ready for a notice; the colour stays
// 11 on 1.
void openNoticeBar(Context& ctx);
// The top bar in the status colours with the title centred in it, as the
// viewer shows it; the colour is 7 on 0 again.
void restoreTitleBar(Context& ctx);
// The status bar's counter from column 72 of `row`, through a number
// picture, in the status colours; the colour is 7 on 0 again.
void writeCounter(Context& ctx, Integer row, std::string_view picture, std::initializer_list<int> numbers = {});

}  // namespace tavodoc
