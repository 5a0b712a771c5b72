/*
 * Reads the command line into Options, or into one line that says what is wrong with it.
 * parseOptions goes through the arguments once, sets options as they come and collects the rest as
 * SOURCE and NAME, which are checked after the loop because they may stand before or after the
 * options. The first error ends the parse. Text from the user is quoted through shownSafely, so
 * control bytes do not reach the terminal raw. The file system is not touched until driveProblem
 * is asked about the folder.
 */
#include "app/options.h"

#include <cctype>
#include <cstdio>
#include <system_error>

namespace app {

namespace {

// An empty options member is what marks a failure; main tests that, not the message.
ParsedOptions failure(std::string message) { return {std::nullopt, std::move(message)}; }

// The length of the UTF-8 sequence of a printable character at the start
// of `text`; 0 for anything else. C1 controls and overlong forms are not
// printable: a terminal may act on them.
std::size_t printableUtf8(std::string_view text)
{
    // Unsigned, because a plain char may be negative and would fail the range tests below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    // 0xc0 and 0xc1 could start only overlong forms, and bytes above 0xf4 only codes past
    // 0x10ffff, so the ranges leave them out.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        // Each following byte adds six bits: for c3 a9 the lead gives 3, and 3 shifted by six with
        // 0x29 added is 0xe9, a letter.
        code = (code << 6) | (byte(i) & 0x3f);
    }
    // Indexed by length, the least code that needs that many bytes. Two bytes start at 0xa0
    // instead of 0x80 to shut out the C1 controls: c2 9b gives 0x9b and is refused. The
    // surrogates, 0xd800 to 0xdfff, are not characters in UTF-8.
    const char32_t least[] = {0, 0, 0xa0, 0x800, 0x10000};
    if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

std::string inQuotes(std::string_view text) { return "'" + shownSafely(text) + "'"; }

bool endsWithWav(std::string_view name)
{
    // A bare ".wav" has no name before the extension and does not count.
    if (name.size() <= 4) return false;
    std::string end(name.substr(name.size() - 4));
    // tolower is undefined for negative values other than EOF, hence the cast. "BEEP.WAV" passes.
    for (auto& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".wav";
}

// A partition as Linux counts them, from 1 on.
std::optional<int> partitionNumber(std::string_view text)
{
    // Three digits at most keep the number within 999, so the sum below cannot overflow.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // For "12" the number goes from 0 to 1 to 12. Leading zeros are accepted, so "007" is 7.
        number = number * 10 + (c - '0');
    }
    if (number < 1) return std::nullopt;
    return number;
}

}  // namespace

std::string shownSafely(std::string_view text)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Printable ASCII goes through as it is, a backslash included.
        if (c >= 0x20 && c < 0x7f) {
            shown += text[i++];
        } else if (const auto length = printableUtf8(text.substr(i))) {
            shown += text.substr(i, length);
            i += length;
        } else {
            // Room for the backslash, the x, two hex digits and the closing null.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
            // Only the one bad byte is passed, so a good sequence right after it is still
            // recognised: ff c3 a9 shows as \xff and then the letter.
            ++i;
        }
    }
    return shown;
}

ParsedOptions parseOptions(const std::vector<std::string_view>& arguments)
{
    Options options;
    // These views borrow the caller's text, which has to outlive the parse.
    std::vector<std::string_view> positional;  // SOURCE and NAME
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        // A lone "-" counts as a name, and so does whatever follows "--", even if it starts with a
        // dash.
        if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::string_view value;
        bool hasValue = false;
        // Split at the first equals sign, so --lpt1=a=b has the value "a=b". An argument with a
        // single dash is not split.
        if (const auto equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
            // Set even when nothing follows the sign: "--drive=" then fails as empty instead of
            // swallowing the next argument.
            hasValue = true;
        }
        // An option that takes a value has to be listed here as well as in the chain below;
        // otherwise it would be handled as one without a value.
        const bool takesValue = argument == "--adapter" || argument == "--display" || argument == "--drive" ||
                                argument == "--lpt1" || argument == "--speaker" || argument == "--partition";
        if (takesValue && !hasValue) {
            if (i + 1 == arguments.size()) return failure("option " + inQuotes(argument) + " needs a value");
            // The next argument is the value whatever it looks like, so "--lpt1 --help" makes
            // "--help" the target. Moving i on keeps it from being read again as an option.
            value = arguments[++i];
        } else if (!takesValue && hasValue) {
            return failure("option " + inQuotes(argument) + " takes no value");
        }

        if (argument == "--help") {
            // Only noted here, so a wrong argument later on the line still ends in an error and
            // not in the help.
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--adapter") {
            const auto adapter = pc::adapterFromName(value);
            if (!adapter) return failure("unknown adapter " + inQuotes(value));
            // A repeated option overwrites the earlier one, so the last adapter given counts.
            options.adapter = *adapter;
        } else if (argument == "--display") {
            const auto display = displayNamed(value);
            if (!display) return failure("unknown display " + inQuotes(value));
            // Points into the constant table of displays, so it stays valid for the whole run.
            options.display = display;
        } else if (argument == "--drive") {
            if (value.empty()) return failure("option '--drive' needs a folder");
            options.drive = value;
            // Kept apart from the path so that openDrive and the check against SOURCE can tell a
            // given folder from the default.
            options.driveGiven = true;
        } else if (argument == "--partition") {
            const auto number = partitionNumber(value);
            if (!number) return failure("option '--partition' needs a partition number from 1 on");
            options.partition = number;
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
                return failure("unknown speaker " + inQuotes(value) + " (auto, off or a FILE.wav)");
            }
        } else {
            return failure("unknown option " + inQuotes(argument));
        }
    }
    // The third name is the one reported, as the first two have a meaning.
    if (positional.size() > 2) return failure("unexpected argument " + inQuotes(positional[2]));
    if (!positional.empty()) {
        // An empty argument, as from an unset shell variable in quotes, is an error and does not
        // fall back to the current folder.
        if (positional[0].empty()) return failure("an empty SOURCE");
        if (options.driveGiven) return failure("a SOURCE and '--drive' name the PC's drive twice");
        options.source = positional[0];
    }
    if (positional.size() == 2) {
        // A NAME can only come second, so it needs a SOURCE before it and cannot go with --drive.
        if (positional[1].empty()) return failure("an empty NAME");
        options.name = positional[1];
    }
    return {options, {}};
}

std::optional<std::string> driveProblem(const std::filesystem::path& drive)
{
    const std::string named = "--drive " + inQuotes(drive.string()) + ": ";
    std::error_code ec;
    // The form with an error code does not throw. It follows symbolic links, so a link to a folder
    // passes.
    const auto status = std::filesystem::status(drive, ec);
    // Tested before ec, which may also be set for a path that is not there; this way the reader
    // gets the plain wording.
    if (status.type() == std::filesystem::file_type::not_found) return named + "no such folder";
    if (ec) return named + ec.message();
    if (status.type() != std::filesystem::file_type::directory) return named + "not a folder";
    return std::nullopt;
}

std::string usage()
{
    // Written by hand: a change to the options above, the display table or a default has to be
    // repeated here.
    return "Usage: tavodoc [OPTION]... [SOURCE [NAME]]\n"
           "Show a document in the TAVO document viewer, running on an emulated\n"
           "IBM PC. The PC reads it as TAVO.DOC, and the contents file beside it\n"
           "with the same name and the extension INH as TAVO.INH.\n"
           "\n"
           "SOURCE is what the PC's drive is made of (read-only where it is an\n"
           "image or an archive):\n"
           "  (none)           TAVO.DOC in the current folder\n"
           "  FOLDER           TAVO.DOC in that folder:      tavodoc ~/kep\n"
           "  FILE             a document of any name:       tavodoc ~/kep/SPEL.DOC\n"
           "  IMAGE            a FAT floppy or hard-disk image, or an ISO 9660 CD\n"
           "                   image:                        tavodoc kep12.img\n"
           "  ARCHIVE          a ZIP, LHA, 7-Zip, RAR, CAB or tar archive:\n"
           "                                                 tavodoc kep12.zip 'SPEL\\SPEL.DOC'\n"
           "NAME is the document in a folder, image or archive, as a DOS path with\n"
           "\\ or / in any case (default TAVO.DOC).\n"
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
           "                   is started in); not with a SOURCE\n"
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
           "  --partition N    the partition of a hard-disk IMAGE to read, counted\n"
           "                   from 1 (5 and on: logical ones); default: the first\n"
           "                   FAT partition\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "Exit status: 0 when the reader leaves the viewer, 1 when the document\n"
           "is missing or cannot be opened (after the PC's own message), 2 for a\n"
           "wrong command line or a source that cannot be read.\n";
}

}  // namespace app
