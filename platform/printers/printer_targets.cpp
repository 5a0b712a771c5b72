#include "platform/printers/printer_targets.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pc {

namespace {

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

constexpr std::uint8_t kCannotPrint = kPrinterReady | kPrinterIoError;

}  // namespace

std::uint8_t FilePrinter::status()
{
    if (fd_ >= 0) return kPrinterReady;
    std::error_code ec;
    if (std::filesystem::exists(path_, ec)) {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0) return kCannotPrint;
        ::close(fd);
        return kPrinterReady;
    }
    const auto folder = path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? kPrinterReady : kCannotPrint;
}

bool FilePrinter::send(std::string_view bytes)
{
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    return fd_ >= 0 && writeAll(fd_, bytes);
}

bool FilePrinter::endJob()
{
    if (fd_ < 0) return true;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
}

void FilePrinter::abandonJob() { endJob(); }

std::uint8_t PipePrinter::status()
{
    if (fd_ >= 0) return kPrinterReady;
    return ::access("/bin/sh", X_OK) == 0 ? kPrinterReady : kCannotPrint;
}

bool PipePrinter::start()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    child_ = ::fork();
    if (child_ < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    if (child_ == 0) {
        ::dup2(ends[0], STDIN_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(nowhere, STDOUT_FILENO);
        ::dup2(nowhere, STDERR_FILENO);
        std::signal(SIGPIPE, SIG_DFL);
        ::execl("/bin/sh", "sh", "-c", command_.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[0]);
    fd_ = ends[1];
    return true;
}

bool PipePrinter::send(std::string_view bytes)
{
    if (fd_ < 0 && !start()) return false;
    return writeAll(fd_, bytes);
}

int PipePrinter::finish()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (child_ < 0) return 0;
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {}
    child_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool PipePrinter::endJob() { return finish() == 0; }

void PipePrinter::abandonJob() { finish(); }

std::shared_ptr<PrinterTarget> printerTarget(const std::string& target, const std::filesystem::path& directory)
{
    if (!target.empty() && target.front() == '|') return std::make_shared<PipePrinter>(target.substr(1));
    return std::make_shared<FilePrinter>(directory / target);
}

}  // namespace pc
