#pragma once
// What the viewer model starts from, by the rules of the loader, the table
// of contents and the rows toggle: the store the document gives, the lines
// read, the contents window's lines (the first 18, each cut at 73
// characters, as decided) and the rows R switches to on the adapter.

#include <optional>
#include <string>

#include "pc/adapter.h"
#include "viewer_model.h"

namespace fuzz {

ModelSetup modelSetup(const std::string& document, const std::optional<std::string>& contents, pc::Adapter adapter,
                      bool mouse);

}  // namespace fuzz
