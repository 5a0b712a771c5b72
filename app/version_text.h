#pragma once
// What --version prints: the program and its version, who holds the
// copyright, the licence and that there is no warranty.

#include <string>
#include <string_view>

namespace app {

std::string versionText(std::string_view version);

}  // namespace app
