#include "app/headless_run.h"

#include <ostream>

#include "platform/display/headless.h"
#include "platform/display/screen_text.h"
#include "platform/machine.h"
#include "platform/printer_targets.h"
#include "platform/runtime.h"
#include "tavodoc/shell/viewer.h"

namespace app {

int runHeadless(const Options& options, std::ostream& out)
{
    pc::HeadlessDisplay display;
    pc::MachineConfig config;
    config.adapter = options.adapter;
    config.lpt1 = pc::printerTarget(options.lpt1, config.directory);
    pc::Machine machine(config, display);
    pc::Runtime runtime(machine);
    tavodoc::Context context(runtime);
    try {
        tavodoc::runViewer(context);
    } catch (const pc::ProgramEnd&) {
    } catch (const pc::MachineHalted&) {
    }
    for (const auto& line : pc::screenText(machine.video())) out << line << '\n';
    return 0;
}

}  // namespace app
