#include "app/window_run.h"

#include <iostream>

#include "app/speaker_output.h"
#include "app/viewer_run.h"
#include "platform/display/window/window_display.h"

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
    int signal = 0;
    std::vector<std::string> farewell;
    try {
        SpeakerOutput speaker(options, true);
        pc::window::WindowDisplay display(pc::window::WindowSettings{options.adapter, windowTitle(options)});
        SpeakerEnd end(speaker, display);
        auto config = machineConfig(options);
        config.startMicrosOfDay = localMicrosOfDay();
        config.speaker = speaker.sink();
        farewell = runViewerOn(display, config);
    } catch (const pc::sound::WavFileError& e) {
        std::cerr << "tavodoc: " << e.what() << '\n';
        return 2;
    } catch (const pc::window::FontUnavailable& e) {
        std::cerr << "tavodoc: " << e.what() << '\n';
        return 2;
    } catch (const pc::window::WindowUnavailable& e) {
        std::cerr << "tavodoc: " << e.what() << '\n';
        return 2;
    } catch (const pc::window::WindowClosed&) {
        return 0;
    } catch (const pc::HostSignal& s) {
        signal = s.number();
    }
    if (signal != 0) pc::dieBy(signal);
    for (const auto& line : farewell) std::cout << line << '\n';
    return 0;
}

}  // namespace app
