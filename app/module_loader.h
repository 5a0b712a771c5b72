#pragma once
// The parts of the program opened when first needed, so that a run does not
// load the libraries of a part it does not use: the window, CUPS and
// archives are shared objects; the host's sound output is a helper program
// of its own. Each is found from where the program itself is: in the
// modules folder beside it (a build) or in the program's library folder (an
// installation).

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace app {

// The module an option needs cannot be opened; what() is one line that
// names the option and why.
class ModuleMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the module named `name` (tavodoc-NAME.so) is, or would be installed.
std::filesystem::path modulePath(std::string_view name);

// Where the helper program named `name` (tavodoc-NAME) is, or would be
// installed.
std::filesystem::path helperPath(std::string_view name);

// Throws ModuleMissing, naming `option`, when the part's file (a module or a
// helper program) is not there.
void requirePart(const std::filesystem::path& part, std::string_view option);

// Opens the module the first time and gives its entry point `symbol`;
// throws ModuleMissing, naming `option`, when it cannot.
void* moduleEntry(std::string_view name, const char* symbol, std::string_view option);

}  // namespace app
