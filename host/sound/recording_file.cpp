/*
 * Creates a file that was not there before and fills it through a descriptor. The constructor
 * picks one of two ways and beside_ records which: empty means the descriptor is on path_ itself,
 * otherwise it is on a temporary name in the same folder. finish() closes the descriptor and, in
 * the second case, renames the temporary file over path_. An fd_ of -1 afterwards tells the
 * destructor that there is nothing left to remove.
 */
#include "host/sound/recording_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace host::sound {

namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// What kind of thing a name that is not a plain file names, or null.
const char* refusedKind(const struct stat& file)
{
    if (S_ISLNK(file.st_mode)) return "a symbolic link";
    if (S_ISFIFO(file.st_mode)) return "a FIFO";
    if (S_ISCHR(file.st_mode) || S_ISBLK(file.st_mode)) return "a device";
    if (S_ISDIR(file.st_mode)) return "a folder";
    if (!S_ISREG(file.st_mode)) return "not a plain file";
    return nullptr;
}

WavFileError cannotCreate(const std::filesystem::path& path, int error)
{
    return WavFileError("cannot create " + quoted(path) + ": " + std::strerror(error));
}

std::filesystem::path besideName(const std::filesystem::path& path)
{
    static std::mt19937 random{std::random_device{}()};
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, 'X');
    for (auto& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
    // The same folder keeps the later rename() within one file system, since it cannot cross to
    // another. "a.wav" becomes something like ".a.wav.k3Xb9Q".
    return path.parent_path() / ("." + path.filename().string() + "." + suffix);
}

}  // namespace

void checkRecordingName(const std::filesystem::path& path)
{
    struct stat file {};
    // lstat() looks at a link itself, not at its target. A name that cannot be looked up passes
    // here, and open() reports the reason.
    if (::lstat(path.c_str(), &file) != 0) return;
    if (const char* kind = refusedKind(file)) {
        throw WavFileError("cannot record to " + quoted(path) + ": it is " + kind + "; give a plain file");
    }
}

RecordingFile::RecordingFile(const std::filesystem::path& path)
    : path_(path)
{
    checkRecordingName(path);
    // O_EXCL makes open() fail with EEXIST on a name already taken, so an existing file is never
    // opened or cut short here.
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    fd_ = ::open(path.c_str(), kFlags, 0666);
    if (fd_ >= 0) return;
    if (errno != EEXIST) throw cannotCreate(path, errno);
    // Taken meanwhile by something that is not a plain file: refused as such.
    checkRecordingName(path);
    // Only a name clash is worth another suffix; other errors end the attempts at once.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        beside_ = besideName(path);
        fd_ = ::open(beside_.c_str(), kFlags, 0666);
        if (fd_ < 0 && errno != EEXIST) throw cannotCreate(beside_, errno);
    }
    if (fd_ < 0) throw cannotCreate(beside_, EEXIST);
}

RecordingFile::~RecordingFile()
{
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink((beside_.empty() ? path_ : beside_).c_str());
}

Written RecordingFile::write(const std::uint8_t* bytes, std::size_t size, std::uint64_t at)
{
    for (;;) {
        const auto written = ::pwrite(fd_, bytes, size, static_cast<off_t>(at));
        if (written >= 0) return {static_cast<std::size_t>(written), 0};
        if (errno != EINTR) return {0, errno};
    }
}

int RecordingFile::resize(std::uint64_t size) { return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? 0 : errno; }

int RecordingFile::finish()
{
    if (fd_ < 0) return 0;
    int error = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    if (beside_.empty()) return error;
    // Renaming only after a clean close leaves the old file in place when close() reports a failed
    // write.
    if (error == 0 && ::rename(beside_.c_str(), path_.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(beside_.c_str());
    return error;
}

}  // namespace host::sound
