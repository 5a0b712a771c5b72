#include "scratch_directory.h"

#include <fstream>
#include <string>
#include <unistd.h>

#include "check.h"

namespace fuzz {

namespace {

struct Scratch {
    std::filesystem::path path;
    Scratch()
        : path(std::filesystem::temp_directory_path() / ("tavodoc-fuzz-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~Scratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

const std::filesystem::path& scratchDirectory()
{
    static const Scratch scratch;
    return scratch.path;
}

void writeFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("the scratch file can be written", file.string());
}

}  // namespace fuzz
