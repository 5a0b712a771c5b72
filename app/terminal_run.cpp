#include "app/terminal_run.h"

#include "app/viewer_run.h"
#include "platform/display/terminal/terminal_display.h"

namespace app {

int runInTerminal(const Options& options)
{
    return runOnHost(options, [] { return std::make_unique<pc::terminal::TerminalDisplay>(); });
}

}  // namespace app
