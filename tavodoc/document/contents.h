#pragma once
// The table of contents: a plain text file named after the document with
// the extension INH, shown in a blue window that opens up row by row as its
// lines (at most 18) are read. Any key or click closes it.

#include <string>

#include "tavodoc/shell/context.h"

namespace tavodoc {

// TEKST up to and including its first ".", followed by "INH".
std::string INHOUDFILE(const Context& ctx);
// YES when the contents file exists as an ordinary file.
Integer INHOUD(Context& ctx);
void TABLEOFCONTENTS(Context& ctx);

}  // namespace tavodoc
