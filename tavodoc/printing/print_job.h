#pragma once
// TEXTTOPRINTER: prints the whole document on LPT1, 64 lines to a page, each
// page closed by an empty line, a footer with title, page and disk number,
// and a form feed. Colour sequences are left out. Esc stops the job; a
// failure to send ends it with a message.

#include <string>
#include <string_view>

#include "tavodoc/shell/context.h"

namespace tavodoc {

void TEXTTOPRINTER(Context& ctx);
// A line without its colour sequences, followed by CR LF, to the printer.
void PRINTANSISTRIPPED(Context& ctx, std::string_view line);
// The footer of a page: 79 characters.
std::string pageFooter(const Context& ctx, int page);

}  // namespace tavodoc
