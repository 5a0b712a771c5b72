#include "app/viewer_run.h"

#include <chrono>
#include <ctime>
#include <optional>

#include "app/module_loader.h"
#include "app/print_problems.h"
#include "app/speaker_output.h"
#include "host/frame/screen_text.h"
#include "host/loop/lifecycle.h"
#include "host/posix/host_signals.h"
#include "host/printers/printer_targets.h"
#include "pc/runtime.h"
#include "tavodoc/shell/viewer.h"

namespace app {

namespace {
constexpr const char* kDocumentName = "TAVO.DOC";
}  // namespace

std::int64_t localMicrosOfDay()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    return ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1000000 + micros;
}

pc::MachineConfig machineConfig(const Options& options)
{
    pc::MachineConfig config;
    config.adapter = options.adapter;
    config.directory = options.drive;
    // Null leaves the folder above as the drive.
    config.drive = options.pcDrive;
    // A print file belongs to the reader, not to the PC's drive: relative
    // to the folder the program was started in. Jobs are titled after the
    // document they print.
    config.lpt1 = host::printerTarget(options.lpt1, ".", kDocumentName);
    return config;
}

std::vector<std::string> runViewerOn(pc::Console& display, const pc::MachineConfig& config)
{
    pc::Machine machine(config, display);
    pc::Runtime runtime(machine);
    tavodoc::Context context(runtime);
    try {
        tavodoc::runViewer(context);
    } catch (const pc::ProgramEnd&) {
    } catch (const host::MachineHalted&) {
    }
    host::Frame last;
    last.update(machine.video());
    return host::screenText(last);
}

int run(const Display& display, const Options& options, TextOut& out)
{
    auto& err = standardError();
    // What can refuse the start comes first, and nothing of the recording
    // is made before the display has started.
    if (options.speaker == SpeakerKind::WavFile) {
        try {
            host::sound::checkRecordingName(options.speakerFile);
        } catch (const host::sound::WavFileError& e) {
            err << "tavodoc: " << e.what() << '\n';
            return 2;
        }
    }
    if (refusesMissingQueue(options.lpt1, err)) return 2;
    PrintProblems printing(err);
    int signal = 0;
    int status = 0;
    std::vector<std::string> screen;
    std::optional<SpeakerOutput> made;
    try {
        made.emplace(options, display.realTime);
    } catch (const ModuleMissing& e) {
        err << "tavodoc: " << e.what() << '\n';
        return 2;
    }
    auto& speaker = *made;
    try {
        const auto console = display.open(options);
        speaker.open();
        SpeakerEnd end(speaker, *console);
        auto config = machineConfig(options);
        printing.watch(*config.lpt1);
        if (display.realTime) config.startMicrosOfDay = localMicrosOfDay();
        config.speaker = speaker.sink();
        screen = runViewerOn(*console, config);
        speaker.playOut();
    } catch (const host::sound::WavFileError& e) {
        err << "tavodoc: " << e.what() << '\n';
        return 2;
    } catch (const host::DisplayUnavailable& e) {
        err << "tavodoc: " << e.what() << '\n';
        return 2;
    } catch (const ModuleMissing& e) {
        err << "tavodoc: " << e.what() << '\n';
        return 2;
    } catch (const host::SwitchedOff&) {
    } catch (const host::HostSignal& s) {
        signal = s.number();
    }
    if (const auto problem = speaker.problem()) {
        err << "tavodoc: " << *problem << '\n';
        status = 1;
    }
    if (signal != 0) host::dieBy(signal);
    for (const auto& line : screen) out << line << '\n';
    return status;
}

}  // namespace app
