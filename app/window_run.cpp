#include "app/window_run.h"

#include "app/viewer_run.h"
#include "host/window/window_display.h"

namespace app {

std::string windowTitle(const Options& options)
{
    std::error_code ec;
    auto folder = std::filesystem::absolute(options.drive, ec).lexically_normal();
    // "/media/diskette/" is the folder "/media/diskette".
    if (!folder.has_filename() && folder != folder.root_path()) folder = folder.parent_path();
    return "TAVO.DOC in " + folder.string() + " - tavodoc";
}

int runInWindow(const Options& options)
{
    return runOnHost(options, [&options] {
        return std::make_unique<host::window::WindowDisplay>(
            host::window::WindowSettings{options.adapter, windowTitle(options)});
    });
}

}  // namespace app
