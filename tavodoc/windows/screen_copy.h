#pragma once
// Screen copies: the first 4000 cells of the text video buffer, character and
// attribute each, as one 8000-byte string: 50 rows, enough for every screen.

#include <string>

#include "tavodoc/shell/context.h"

namespace tavodoc {

// Plays the rising sweep, then copies the screen.
std::string SAVESCREEN(Context& ctx);
// Plays the falling sweep, then puts the copy back.
void RESTORESCREEN(Context& ctx, const std::string& copy);
// The same without a sound, for work that must leave no trace.
std::string copyScreen(Context& ctx);
void putScreenBack(Context& ctx, const std::string& copy);

}  // namespace tavodoc
