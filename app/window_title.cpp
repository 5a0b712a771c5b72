#include "app/window_title.h"

#include <system_error>

namespace app {

std::string windowTitle(const Options& options)
{
    std::error_code ec;
    auto folder = std::filesystem::absolute(options.drive, ec).lexically_normal();
    // "/media/diskette/" is the folder "/media/diskette".
    if (!folder.has_filename() && folder != folder.root_path()) folder = folder.parent_path();
    return "TAVO.DOC in " + folder.string() + " - tavodoc";
}

}  // namespace app
