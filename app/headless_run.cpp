#include "app/headless_run.h"

#include <ostream>

#include "app/viewer_run.h"
#include "platform/display/headless.h"
#include "platform/sound/tone_record.h"

namespace app {

int runHeadless(const Options& options, std::ostream& out)
{
    pc::HeadlessDisplay display;
    auto config = machineConfig(options);
    config.speaker = std::make_shared<pc::ToneRecord>();
    for (const auto& line : runViewerOn(display, config)) out << line << '\n';
    return 0;
}

}  // namespace app
