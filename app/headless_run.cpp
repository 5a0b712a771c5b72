#include "app/headless_run.h"

#include <ostream>

#include "app/viewer_run.h"
#include "platform/display/headless.h"

namespace app {

int runHeadless(const Options& options, std::ostream& out)
{
    pc::HeadlessDisplay display;
    for (const auto& line : runViewerOn(display, machineConfig(options))) out << line << '\n';
    return 0;
}

}  // namespace app
