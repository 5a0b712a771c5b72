#include "app/terminal_run.h"

#include <chrono>
#include <ctime>
#include <iostream>

#include "app/viewer_run.h"
#include "platform/display/terminal/terminal_display.h"

namespace app {

namespace {

std::int64_t localMicrosOfDay()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    return ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1000000 + micros;
}

}  // namespace

int runInTerminal(const Options& options)
{
    int signal = 0;
    std::vector<std::string> farewell;
    try {
        pc::terminal::TerminalDisplay display;
        auto config = machineConfig(options);
        config.startMicrosOfDay = localMicrosOfDay();
        farewell = runViewerOn(display, config);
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
