#include "app/headless_run.h"

#include <iostream>
#include <optional>

#include "app/speaker_output.h"
#include "app/viewer_run.h"
#include "host/headless/headless.h"

namespace app {

int runHeadless(const Options& options, std::ostream& out)
{
    // The headless display keeps virtual time: its tones can be recorded
    // in a WAV file, but not heard.
    std::optional<SpeakerOutput> made;
    try {
        made.emplace(options, false);
    } catch (const host::sound::WavFileError& e) {
        std::cerr << "tavodoc: " << e.what() << '\n';
        return 2;
    }
    auto& speaker = *made;
    host::HeadlessDisplay display;
    std::vector<std::string> screen;
    {
        SpeakerEnd end(speaker, display);
        auto config = machineConfig(options);
        config.speaker = speaker.sink();
        screen = runViewerOn(display, config);
    }
    for (const auto& line : screen) out << line << '\n';
    return 0;
}

}  // namespace app
