#pragma once
// The viewer's own constants: the size of the line store and the colours.

#include "kepdorv/kit.h"

namespace tavodoc {

using kepdorv::Integer;

inline constexpr Integer MAXLINES = 999;

inline constexpr Integer STATUSF = 0, STATUSB = 3;  // the top bar and the status bar
inline constexpr Integer WINDOWF = 0, WINDOWB = 0;  // the side lines of the text window
inline constexpr Integer HELPF = 11, HELPB = 1;     // help windows and top-bar notices
inline constexpr Integer ERRORF = 15, ERRORB = 4;   // message boxes
inline constexpr Integer SHADOW = 8;                // the shadow of a framed window

}  // namespace tavodoc
