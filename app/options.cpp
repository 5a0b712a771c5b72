#include "app/options.h"

#include <cctype>
#include <system_error>

namespace app {

namespace {

ParsedOptions failure(std::string message) { return {std::nullopt, std::move(message)}; }

bool endsWithWav(std::string_view name)
{
    if (name.size() <= 4) return false;
    std::string end(name.substr(name.size() - 4));
    for (auto& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".wav";
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string_view>& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        std::string_view value;
        bool hasValue = false;
        if (const auto equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
            hasValue = true;
        }
        const bool takesValue = argument == "--adapter" || argument == "--display" || argument == "--drive" ||
                                argument == "--lpt1" || argument == "--speaker";
        if (takesValue && !hasValue) {
            if (i + 1 == arguments.size()) return failure("option '" + std::string(argument) + "' needs a value");
            value = arguments[++i];
        } else if (!takesValue && hasValue) {
            return failure("option '" + std::string(argument) + "' takes no value");
        }

        if (argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--adapter") {
            const auto adapter = pc::adapterFromName(value);
            if (!adapter) return failure("unknown adapter '" + std::string(value) + "'");
            options.adapter = *adapter;
        } else if (argument == "--display") {
            const auto display = displayNamed(value);
            if (!display) return failure("unknown display '" + std::string(value) + "'");
            options.display = display;
        } else if (argument == "--drive") {
            if (value.empty()) return failure("option '--drive' needs a folder");
            options.drive = value;
        } else if (argument == "--lpt1") {
            if (value.empty()) return failure("option '--lpt1' needs a target");
            options.lpt1 = std::string(value);
        } else if (argument == "--speaker") {
            if (value == "auto") {
                options.speaker = SpeakerKind::Auto;
            } else if (value == "off") {
                options.speaker = SpeakerKind::Off;
            } else if (endsWithWav(value)) {
                options.speaker = SpeakerKind::WavFile;
                options.speakerFile = value;
            } else {
                return failure("unknown speaker '" + std::string(value) + "' (auto, off or a FILE.wav)");
            }
        } else if (argument.starts_with("-")) {
            return failure("unknown option '" + std::string(argument) + "'");
        } else {
            return failure("unexpected argument '" + std::string(argument) + "'");
        }
    }
    return {options, {}};
}

std::optional<std::string> driveProblem(const std::filesystem::path& drive)
{
    const std::string named = "--drive '" + drive.string() + "': ";
    std::error_code ec;
    const auto status = std::filesystem::status(drive, ec);
    if (status.type() == std::filesystem::file_type::not_found) return named + "no such folder";
    if (ec) return named + ec.message();
    if (status.type() != std::filesystem::file_type::directory) return named + "not a folder";
    return std::nullopt;
}

std::string usage()
{
    return "Usage: tavodoc [OPTION]...\n"
           "Show TAVO.DOC from the PC's current directory (see --drive) in the\n"
           "TAVO document viewer, running on an emulated IBM PC.\n"
           "\n"
           "The options configure the machine; the viewer itself reads none.\n"
           "  --adapter NAME   display adapter: mda, hercules, cga, ega, ega-mono,\n"
           "                   vga (the default), vga-mono or mcga\n"
           "  --display NAME   where the PC is shown: terminal (the default: this\n"
           "                   terminal), window (a window of its own on the\n"
           "                   desktop, with the PC's fonts) or headless (runs the\n"
           "                   viewer to its first wait and prints the screen as\n"
           "                   text)\n"
           "  --drive DIR      the PC's current directory, where the viewer reads\n"
           "                   TAVO.DOC and TAVO.INH (default: the folder tavodoc\n"
           "                   is started in)\n"
           "  --lpt1 TARGET    where the printer port's print jobs go: cups:QUEUE\n"
           "                   for a CUPS queue (cups: alone for the default\n"
           "                   destination), |COMMAND to pipe each job to a shell\n"
           "                   command, such as '|lp', or a file, to which each\n"
           "                   job is appended (default LPT1.PRN; a relative path\n"
           "                   is taken from the folder tavodoc is started in,\n"
           "                   whatever --drive says)\n"
           "  --speaker WHERE  where the PC speaker's sound goes: auto (the default:\n"
           "                   the host's sound output, if it has one), off, or\n"
           "                   FILE.wav to record it in a WAV file\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n";
}

}  // namespace app
