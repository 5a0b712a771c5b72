#include "app/terminal_run.h"

#include "app/viewer_run.h"
#include "host/terminal/terminal_display.h"

namespace app {

int runInTerminal(const Options& options)
{
    return runOnHost(options, [] { return std::make_unique<host::terminal::TerminalDisplay>(); });
}

}  // namespace app
