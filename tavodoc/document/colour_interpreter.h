#pragma once
// The colour interpreter: paints a document line at the cursor with its
// colour sequences (ESC "[" codes "m") applied and hidden, padded with
// blanks up to column 77. Afterwards the cursor is in column 1 of the next
// row and the colour is the one the line's last sequence set.

#include <string_view>

#include "tavodoc/shell/context.h"

namespace tavodoc {

void SHOWANSI(Context& ctx, std::string_view line);
// The parameter text of one sequence becomes the current colour.
void UPDATECURRENTCOLOR(Context& ctx, std::string_view parameters);
// Applies one code of a sequence to the colour pair being built.
void SETANSICOLOR(Integer ANSICODE, Integer& FORE, Integer& BACK);

// Where a colour sequence starts (an ESC followed by "[") in the text, from
// `from` on; npos when there is none.
std::size_t findSequence(std::string_view text, std::size_t from = 0);

}  // namespace tavodoc
