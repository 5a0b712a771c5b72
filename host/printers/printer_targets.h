#pragma once
// Where LPT1's print jobs go on the host: appended to a file (or written to
// a FIFO or device), piped to a command run with /bin/sh -c, or sent to a
// CUPS queue. No target ever blocks the PC: a file, FIFO or pipe that takes
// no bytes now says so, and a target is never opened in a way that waits.

#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>

#include "host/posix/group_reaper.h"
#include "pc/printer.h"

namespace host {

// A regular file is ready when it can be opened for appending, and created
// when a job starts. A FIFO or device is opened when its status is asked,
// and that descriptor serves the job: one that does not answer (a FIFO
// without a reader) is timed out.
class FilePrinter : public pc::PrinterTarget {
public:
    explicit FilePrinter(std::filesystem::path path)
        : path_(std::move(path))
    {
    }
    ~FilePrinter() override { abandonJob(); }

    std::optional<std::uint8_t> status() override;
    pc::Delivery send(std::string_view bytes) override;
    pc::JobEnd endJob() override;
    void abandonJob() override;

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// Ready when the shell can be started. The command starts with the job, in
// a process group of its own, with the job as its input and its output
// going nowhere; a job ends well when the command exits with 0. A job given
// up ends the command's group: SIGTERM, then SIGKILL if it stays.
class PipePrinter : public pc::PrinterTarget {
public:
    explicit PipePrinter(std::string command)
        : command_(std::move(command))
    {
    }
    ~PipePrinter() override { abandonJob(); }

    std::optional<std::uint8_t> status() override;
    pc::Delivery send(std::string_view bytes) override;
    pc::JobEnd endJob() override;
    void abandonJob() override;

private:
    bool start();

    std::string command_;
    pid_t child_ = -1;
    int fd_ = -1;
    GroupReaper reaper_;
};

// "|COMMAND" pipes to the command; "cups:QUEUE" sends to a CUPS queue, and
// "cups:" to the default destination; anything else is a file path, taken
// relative to `directory`. Jobs carry `jobTitle` where the target keeps
// titles.
std::shared_ptr<pc::PrinterTarget> printerTarget(const std::string& target, const std::filesystem::path& directory,
                                                 const std::string& jobTitle);

}  // namespace host
