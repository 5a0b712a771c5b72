#include "app/cups_module.h"

#include "app/module_loader.h"

namespace app {

namespace {
// The module's entry point, as host/cups/cups_module.cpp defines it.
using OpenCups = host::CupsQueues* (*)();
}  // namespace

host::CupsQueues& openCupsModule(const std::string& target)
{
    const auto open = reinterpret_cast<OpenCups>(moduleEntry("cups", "tavodoc_open_cups", "--lpt1 " + target));
    return *open();
}

}  // namespace app
