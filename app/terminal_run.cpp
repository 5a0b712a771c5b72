#include "app/terminal_run.h"

#include <iostream>

#include "app/speaker_output.h"
#include "app/viewer_run.h"
#include "platform/display/terminal/terminal_display.h"

namespace app {

int runInTerminal(const Options& options)
{
    int signal = 0;
    std::vector<std::string> farewell;
    try {
        // Before the terminal is taken over: an error here is plain text.
        SpeakerOutput speaker(options, true);
        pc::terminal::TerminalDisplay display;
        SpeakerEnd end(speaker, display);
        auto config = machineConfig(options);
        config.startMicrosOfDay = localMicrosOfDay();
        config.speaker = speaker.sink();
        farewell = runViewerOn(display, config);
    } catch (const pc::sound::WavFileError& e) {
        std::cerr << "tavodoc: " << e.what() << '\n';
        return 2;
    } catch (const pc::terminal::TerminalUnavailable& e) {
        std::cerr << "tavodoc: " << e.what() << '\n';
        return 2;
    } catch (const pc::HostSignal& s) {
        signal = s.number();
    }
    if (signal != 0) pc::dieBy(signal);
    for (const auto& line : farewell) std::cout << line << '\n';
    return 0;
}

}  // namespace app
