#pragma once
// The window display's title: the program and the document.

#include <string>

#include "app/options.h"

namespace app {

std::string windowTitle(const Options& options);

}  // namespace app
