#pragma once
// The command line of the host: options for the machine the viewer runs on.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "app/displays.h"
#include "pc/adapter.h"
#include "pc/drive.h"

namespace app {

// Where the speaker's tones go: the host's sound output when there is one,
// nowhere, or a WAV file.
enum class SpeakerKind { Auto, Off, WavFile };

struct Options {
    pc::Adapter adapter = pc::Adapter::Vga;
    // Where the PC is shown: a row of the table of displays.
    const Display* display = &displays().front();
    // The PC's current directory, where the viewer finds its files.
    std::filesystem::path drive = ".";
    // A file path, relative to where the program was started, "|COMMAND"
    // to pipe each print job to a command, or "cups:QUEUE" for a CUPS queue.
    std::string lpt1 = "LPT1.PRN";
    SpeakerKind speaker = SpeakerKind::Auto;
    // The WAV file, relative to where the program was started.
    std::filesystem::path speakerFile;
    bool help = false;
    bool version = false;

    // SOURCE (a folder, a document, a disk image or an archive;
    // empty: none given), the NAME of the document in it, and the partition
    // of a hard-disk image.
    std::filesystem::path source;
    std::string name;
    std::optional<int> partition;
    bool driveGiven = false;
    // The PC's drive once it is made of the above (app/drive_opening.h).
    std::shared_ptr<pc::Drive> pcDrive;
};

struct ParsedOptions {
    std::optional<Options> options;
    std::string error;  // set when options is empty
};

// The reader's text as an error may show it: bytes a terminal could act on
// (controls, bytes that are not printable UTF-8) as \xHH, the rest as it is.
std::string shownSafely(std::string_view text);

// Errors show the reader's text through shownSafely.
ParsedOptions parseOptions(const std::vector<std::string_view>& arguments);
// Why the folder given as the PC's drive cannot be one; empty when it can.
std::optional<std::string> driveProblem(const std::filesystem::path& drive);
std::string usage();

}  // namespace app
