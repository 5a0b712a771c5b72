#include <csignal>
#include <exception>
#include <string_view>
#include <vector>

#include "app/cups_module.h"
#include "app/drive_opening.h"
#include "app/options.h"
#include "app/text_out.h"
#include "app/version_text.h"
#include "app/viewer_run.h"
#include "host/printers/printer_targets.h"

int main(int argc, char** argv)
{
    auto& out = app::standardOutput();
    auto& err = app::standardError();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto parsed = app::parseOptions(arguments);
    if (!parsed.options) {
        err << "tavodoc: " << parsed.error << "\nTry 'tavodoc --help' for more information.\n";
        return 2;
    }
    auto options = *parsed.options;
    if (options.help) {
        out << app::usage();
        return 0;
    }
    if (options.version) {
        out << app::versionText(TAVODOC_VERSION);
        return 0;
    }
    // The PC's drive is made before any display starts.
    host::drives::OpenedSource drive;
    try {
        drive = app::openDrive(options);
    } catch (const host::drives::SourceError& e) {
        err << "tavodoc: " << e.what() << '\n';
        return 2;
    }
    options.pcDrive = drive.drive;
    // A print command that goes away, or a print file past the size limit
    // (ulimit -f), shows as a failed write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // libcups is loaded for a CUPS target only.
    host::openCupsWith(app::openCupsModule);
    try {
        return app::statusAfterRun(drive, app::run(*options.display, options, out), err);
    } catch (const std::exception& e) {
        err << "tavodoc: " << e.what() << '\n';
        return 1;
    } catch (...) {
        err << "tavodoc: unexpected error\n";
        return 1;
    }
}
