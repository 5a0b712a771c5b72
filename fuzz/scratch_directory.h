#pragma once
// A directory of this process's own for the files a fuzzer's PC reads. It
// is made on first use and removed when the process ends normally.

#include <filesystem>
#include <string_view>

namespace fuzz {

const std::filesystem::path& scratchDirectory();
void writeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace fuzz
