/*
 * Carries print jobs to a file, a shell command or a CUPS queue, chosen by how the target's text
 * begins. For the first two, status() tells whether a job could go, send() opens the way if none
 * is open and writes what the descriptor takes, and endJob() or abandonJob() closes it; a
 * descriptor of -1 means none is open. Causes of failure gather in a list shared with the readers
 * handed out, so it outlives the printer. The CUPS opener and what it opened are kept for the
 * whole process behind one mutex.
 */
#include "host/printers/printer_targets.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/posix/exit_hook.h"

namespace host {

namespace {

constexpr std::uint8_t kCannotPrint = pc::kPrinterReady | pc::kPrinterIoError;
constexpr std::uint8_t kNoAnswer = pc::kPrinterReady | pc::kPrinterTimeOut;

struct Written {
    pc::Delivery delivery;
    int error = 0;  // why it failed
};

// As much as a descriptor that never blocks takes now.
Written writeSome(int fd, std::string_view bytes)
{
    Written written;
    auto& delivery = written.delivery;
    // Short writes add up: of 5000 bytes, a pipe that takes 4096 and then answers EAGAIN leaves
    // taken at 4096 without a failure, so the caller knows which bytes are still to go.
    while (delivery.taken < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + delivery.taken, bytes.size() - delivery.taken);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // A write of 0 bytes sets no errno, so EIO stands in for the reason; taken as progress, it
        // would repeat this loop forever.
        if (n <= 0) {
            delivery.failed = true;
            written.error = n < 0 ? errno : EIO;
            break;
        }
        delivery.taken += static_cast<std::size_t>(n);
    }
    return written;
}

std::string inQuotes(const std::string& text) { return "'" + text + "'"; }

void recordOnce(std::vector<std::string>& failures, std::string cause)
{
    if (std::find(failures.begin(), failures.end(), cause) == failures.end()) failures.push_back(std::move(cause));
}

// Opening a FIFO or device without waiting fails like this when nothing
// answers at the other end.
bool nothingAnswers(int error) { return error == ENXIO || error == EAGAIN || error == EBUSY || error == ENODEV; }

// The way to CUPS the program set, and what it opened, kept for every later
// CUPS target.
struct CupsReach {
    std::mutex mutex;
    CupsOpener opener;
    // Not owned: the opener hands out a reference, and what it names must live as long as CUPS
    // targets are used.
    CupsQueues* opened = nullptr;
};

CupsReach& cupsReach()
{
    static CupsReach reach;
    return reach;
}

CupsQueues& cups(const std::string& target)
{
    auto& reach = cupsReach();
    // Held while the opener runs, so that two threads cannot both open CUPS; the opener must
    // therefore not call openCupsWith(), which takes the same mutex.
    const std::scoped_lock held(reach.mutex);
    if (reach.opened == nullptr) {
        if (!reach.opener) throw std::logic_error("no way to reach CUPS is set for '" + target + "'");
        reach.opened = &reach.opener(target);
    }
    return *reach.opened;
}

// Only a CUPS already opened can have made the target.
CupsQueues* openedCups()
{
    auto& reach = cupsReach();
    const std::scoped_lock held(reach.mutex);
    return reach.opened;
}

}  // namespace

std::function<std::vector<std::string>()> FilePrinter::failures() const
{
    // The copy is of the shared pointer, not of the list: causes recorded after this call are seen
    // too, and each reading returns the list as it is then.
    return [failures = failures_] { return *failures; };
}

void FilePrinter::cannotWrite(int error)
{
    recordOnce(*failures_, "cannot write to " + inQuotes(path_.string()) + ": " + std::strerror(error));
}

// A link planted between the look and the open shows as ELOOP.
void FilePrinter::failedToOpen(int error)
{
    if (!followsLinks_ && error == ELOOP) {
        refuseLink();
    } else {
        cannotWrite(error);
    }
}

void FilePrinter::refuseLink()
{
    recordOnce(*failures_, inQuotes(path_.string()) + " is a symbolic link, which the default print file never is");
}

std::optional<std::uint8_t> FilePrinter::status()
{
    if (fd_ >= 0) return pc::kPrinterReady;
    struct stat info {};
    // Looked at before stat(), which follows links: a link to nothing would fail there and pass
    // for a file still to be created.
    if (!followsLinks_ && ::lstat(path_.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        refuseLink();
        return kCannotPrint;
    }
    if (::stat(path_.c_str(), &info) == 0) {
        const bool regular = S_ISREG(info.st_mode);
        // No O_CREAT, so asking for the status creates nothing. O_NONBLOCK makes a FIFO without a
        // reader fail with ENXIO instead of waiting for one.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow());
        if (fd < 0 && nothingAnswers(errno) && !regular) {
            recordOnce(*failures_, inQuotes(path_.string()) + " does not answer: " + std::strerror(errno));
            return kNoAnswer;
        }
        if (fd < 0) {
            failedToOpen(errno);
            return kCannotPrint;
        }
        // Closing a FIFO would end its reader's input: it is kept for the job.
        if (regular) {
            ::close(fd);
        } else {
            fd_ = fd;
        }
        return pc::kPrinterReady;
    }
    // A failed stat() is taken as no file yet: it is enough that the folder lets send() create
    // one. A bare name has no parent path, so the current folder is checked for it.
    const auto folder = path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
    if (::access(folder.c_str(), W_OK | X_OK) == 0) return pc::kPrinterReady;
    cannotWrite(errno);
    return kCannotPrint;
}

pc::Delivery FilePrinter::send(std::string_view bytes)
{
    // A FIFO or device that status() opened is used as it is. With O_APPEND each write lands after
    // what the file holds, so earlier jobs stay.
    if (fd_ < 0)
        fd_ =
            ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow(), 0666);
    if (fd_ < 0) {
        failedToOpen(errno);
        return {0, true};
    }
    const auto written = writeSome(fd_, bytes);
    if (written.delivery.failed) cannotWrite(written.error);
    return written.delivery;
}

pc::JobEnd FilePrinter::endJob()
{
    if (fd_ < 0) return pc::JobEnd::Done;
    const bool closed = ::close(fd_) == 0;
    if (!closed) cannotWrite(errno);
    // Forgotten even when close() failed: Linux has released the number by then, and a second
    // close could hit a descriptor opened since.
    fd_ = -1;
    return closed ? pc::JobEnd::Done : pc::JobEnd::Failed;
}

// What was already written stays in the file; only the descriptor is given up.
void FilePrinter::abandonJob() { endJob(); }

std::optional<std::uint8_t> PipePrinter::status()
{
    if (fd_ >= 0) return pc::kPrinterReady;
    // Only the shell is checked. A command it cannot find shows up after the job has started, as
    // exit status 127.
    if (::access("/bin/sh", X_OK) == 0) return pc::kPrinterReady;
    recordOnce(*failures_, std::string("/bin/sh cannot be run: ") + std::strerror(errno));
    return kCannotPrint;
}

std::function<std::vector<std::string>()> PipePrinter::failures() const
{
    return [failures = failures_] { return *failures; };
}

void PipePrinter::cannotStart(int error)
{
    recordOnce(*failures_, "cannot start " + inQuotes(command_) + ": " + std::strerror(error));
}

// `value` is the exit status when `exited` is true, and the signal's number otherwise.
void PipePrinter::endedWith(bool exited, int value)
{
    if (exited) {
        recordOnce(*failures_, inQuotes(command_) + " exited with status " + std::to_string(value));
    } else {
        recordOnce(*failures_, inQuotes(command_) + " was ended by signal " + std::to_string(value) + " (" +
                                   ::strsignal(value) + ")");
    }
}

bool PipePrinter::start()
{
    int ends[2];
    // O_CLOEXEC keeps the writing end out of other programs, where a copy would hold back the
    // command's end of input. O_NONBLOCK is not given here, since it would apply to the command's
    // reading end too; the writing end gets it after the fork.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        cannotStart(errno);
        return false;
    }
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) {
        cannotStart(errno);
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    child_ = ::fork();
    if (child_ == 0) {
        // Only what is safe between fork and exec. The command keeps its
        // input, the job, and /dev/null for its output, nothing else.
        ::setpgid(0, 0);
        ::dup2(ends[0], STDIN_FILENO);
        ::dup2(nowhere, STDOUT_FILENO);
        ::dup2(nowhere, STDERR_FILENO);
        ::close_range(3, ~0U, 0);
        // A signal mask survives exec: left as it was, signals blocked in the calling thread,
        // SIGTERM perhaps among them, would stay blocked in the command.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // Signals the viewer ignores (SIGPIPE) are the command's own again.
        for (int n = 1; n < NSIG; ++n) ::signal(n, SIG_DFL);
        ::execl("/bin/sh", "sh", "-c", command_.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Saved before the close() calls, which may overwrite it.
    const int forkError = errno;
    ::close(ends[0]);
    ::close(nowhere);
    if (child_ < 0) {
        cannotStart(forkError);
        ::close(ends[1]);
        return false;
    }
    // Set on both sides, so the group exists whichever runs first.
    ::setpgid(child_, child_);
    // Held from here until endJob() closes the input, since the job is not whole before that.
    holdGroupAtExit(child_);
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    fd_ = ends[1];
    return true;
}

pc::Delivery PipePrinter::send(std::string_view bytes)
{
    if (fd_ < 0 && !start()) return {0, true};
    const auto written = writeSome(fd_, bytes);
    if (written.delivery.failed) {
        // Only noted here: abandonJob() can then look for the command's exit status, which says
        // more. SIGPIPE must be ignored for the write to return this error at all.
        if (written.error == EPIPE) {
            stoppedReading_ = true;
        } else {
            recordOnce(*failures_, "cannot write to " + inQuotes(command_) + ": " + std::strerror(written.error));
        }
    }
    return written.delivery;
}

pc::JobEnd PipePrinter::endJob()
{
    // The command has its job whole: it may finish it whichever way the
    // program goes.
    if (fd_ >= 0) {
        ::close(fd_);
        letGoGroupAtExit(child_);
    }
    // After NotYet this is called again: the first call closed the input, which lets the command
    // see its end, and later ones only ask whether it has exited.
    fd_ = -1;
    if (child_ < 0) return pc::JobEnd::Done;
    int status = 0;
    const auto ended = ::waitpid(child_, &status, WNOHANG);
    if (ended == 0 || (ended < 0 && errno == EINTR)) return pc::JobEnd::NotYet;
    // Once collected, the process number may be given to another process, so a later abandonJob()
    // must not find it here.
    child_ = -1;
    if (ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return pc::JobEnd::Done;
    if (ended > 0 && WIFEXITED(status)) endedWith(true, WEXITSTATUS(status));
    if (ended > 0 && WIFSIGNALED(status)) endedWith(false, WTERMSIG(status));
    return pc::JobEnd::Failed;
}

void PipePrinter::abandonJob()
{
    if (child_ > 0) {
        // A command that stopped reading has usually ended, and its status
        // says why; it is looked at, and left for the reaper to collect.
        siginfo_t info{};
        // WNOWAIT leaves the child to be reaped. waitid() also returns 0 when nothing has ended,
        // with si_pid left at 0, hence the comparison.
        if (stoppedReading_ && ::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == child_) {
            // si_status holds the exit status for CLD_EXITED and the signal's number for a command
            // that was killed.
            endedWith(info.si_code == CLD_EXITED, info.si_status);
        } else if (stoppedReading_) {
            recordOnce(*failures_, inQuotes(command_) + " stopped reading the print job");
        }
        // The input stays open until the group is gone.
        reaper_.end(child_, fd_);
        // The reaper closes this descriptor now; kept here, it would be closed a second time
        // below.
        fd_ = -1;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    stoppedReading_ = false;
    child_ = -1;
}

void openCupsWith(CupsOpener opener)
{
    auto& reach = cupsReach();
    const std::scoped_lock held(reach.mutex);
    reach.opener = std::move(opener);
    // Without this, cups() would go on returning what the earlier opener opened.
    reach.opened = nullptr;
}

std::shared_ptr<pc::PrinterTarget> printerTarget(const std::string& target, const std::filesystem::path& directory,
                                                 const std::string& jobTitle)
{
    // Tested first, so "|cups:x" runs a command named "cups:x".
    if (!target.empty() && target.front() == '|') return std::make_shared<PipePrinter>(target.substr(1));
    if (target.starts_with(kCupsPrefix)) return cups(target).printer(target.substr(kCupsPrefix.size()), jobTitle);
    // An absolute target replaces `directory` when joined. Only the exact text "LPT1.PRN" refuses
    // links; "./LPT1.PRN" follows them.
    return std::make_shared<FilePrinter>(directory / target, target != kDefaultPrintFile);
}

std::optional<std::string> missingCupsQueue(const std::string& target)
{
    if (!target.starts_with(kCupsPrefix)) return std::nullopt;
    auto& queues = cups(target);
    const auto queue = target.substr(kCupsPrefix.size());
    if (queue.empty() || !queues.queueIsMissing(queue)) return std::nullopt;
    return queue;
}

std::function<std::vector<std::string>()> failuresOf(const pc::PrinterTarget& target)
{
    if (const auto* file = dynamic_cast<const FilePrinter*>(&target)) return file->failures();
    if (const auto* pipe = dynamic_cast<const PipePrinter*>(&target)) return pipe->failures();
    // CUPS is not opened just to ask: if none has been, the target cannot be one of its own.
    if (auto* queues = openedCups()) {
        if (auto failures = queues->failures(target)) return failures;
    }
    // The caller gets something it can call for any target, even one nobody here knows.
    return [] { return std::vector<std::string>(); };
}

}  // namespace host
