#pragma once
// Where LPT1's print jobs go on the host: appended to a file (or written to
// a FIFO or device), piped to a command run with /bin/sh -c, or sent to a
// CUPS queue. No target ever blocks the PC: a file, FIFO or pipe that takes
// no bytes now says so, and a target is never opened in a way that waits.
// Each target records why its jobs failed, for the reader, since the PC
// can only say that they did.

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "host/posix/group_reaper.h"
#include "host/printers/cups_queues.h"
#include "pc/printer.h"

namespace host {

// The print file when the reader names none, in the folder the program
// was started in.
inline constexpr std::string_view kDefaultPrintFile = "LPT1.PRN";
inline constexpr std::string_view kCupsPrefix = "cups:";

// A regular file is ready when it can be opened for appending, and created
// when a job starts. A FIFO or device is opened when its status is asked,
// and that descriptor serves the job: one that does not answer (a FIFO
// without a reader) is timed out. Without `followsLinks` a path that is a
// symbolic link cannot be printed to (an I/O error, and the failure says
// why): the default name is not one anybody chose, so a link planted there
// is not followed.
class FilePrinter : public pc::PrinterTarget {
public:
    explicit FilePrinter(std::filesystem::path path, bool followsLinks = true)
        : path_(std::move(path)),
          followsLinks_(followsLinks)
    {
    }
    ~FilePrinter() override { abandonJob(); }

    std::optional<std::uint8_t> status() override;
    pc::Delivery send(std::string_view bytes) override;
    pc::JobEnd endJob() override;
    void abandonJob() override;
    // Reads why the file could not be written, with the system's reasons;
    // the reader outlives the printer.
    std::function<std::vector<std::string>()> failures() const;

private:
    void cannotWrite(int error);
    void failedToOpen(int error);
    void refuseLink();
    int noFollow() const { return followsLinks_ ? 0 : O_NOFOLLOW; }

    std::filesystem::path path_;
    bool followsLinks_;
    int fd_ = -1;
    std::shared_ptr<std::vector<std::string>> failures_ = std::make_shared<std::vector<std::string>>();
};

// Ready when the shell can be started. The command starts with the job, in
// a process group of its own, with the job as its input and its output
// going nowhere; a job ends well when the command exits with 0. A job given
// up ends the command's group: SIGTERM, then SIGKILL if it stays, with its
// input open until then. So does the program going in any way while the
// command reads a job that is not whole (host/posix/exit_hook.h): no
// command ever reads a cut job to an end.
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
    // Reads why jobs failed: the shell could not be run or the command not
    // started, the command stopped reading, its exit status or signal; the
    // reader outlives the printer.
    std::function<std::vector<std::string>()> failures() const;

private:
    bool start();
    void cannotStart(int error);
    void endedWith(bool exited, int value);

    std::string command_;
    pid_t child_ = -1;
    int fd_ = -1;
    bool stoppedReading_ = false;
    GroupReaper reaper_;
    std::shared_ptr<std::vector<std::string>> failures_ = std::make_shared<std::vector<std::string>>();
};

// How CUPS is opened for the first target that needs it, given that target
// as the reader wrote it. What it throws, the call that needed CUPS throws,
// and the next one that needs it calls it again.
using CupsOpener = std::function<CupsQueues&(const std::string& target)>;

// Sets how "cups:" targets reach CUPS, before the first is made or checked,
// in place of any way set before. Without one they throw std::logic_error.
void openCupsWith(CupsOpener opener);

// "|COMMAND" pipes to the command; "cups:QUEUE" sends to a CUPS queue, and
// "cups:" to the default destination; anything else is a file path, taken
// relative to `directory`; the default name is not followed through a
// symbolic link. Jobs carry `jobTitle` where the target keeps
// titles.
std::shared_ptr<pc::PrinterTarget> printerTarget(const std::string& target, const std::filesystem::path& directory,
                                                 const std::string& jobTitle);

// The queue of a "cups:QUEUE" target when the server says it has no such
// queue; empty for any other target, and while the server does not answer.
// Opens CUPS for "cups:" too, so that a CUPS that cannot be had is known
// before the run starts.
std::optional<std::string> missingCupsQueue(const std::string& target);

// Reads why the jobs of a target made here failed, each cause once, in the
// order they came, also once the target is gone; none for another kind of
// target.
std::function<std::vector<std::string>()> failuresOf(const pc::PrinterTarget& target);

}  // namespace host
