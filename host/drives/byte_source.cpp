/*
 * Serves reads at a given offset from a file descriptor, a string or a window onto another source.
 * Each source checks the range against its own size before it copies or passes anything on, and a
 * request that does not fit fails whole. Reads keep no position, so readers sharing one source do
 * not disturb each other's place.
 */
#include "host/drives/byte_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/drives/source_error.h"

namespace host::drives {

namespace {

class FileBytes : public ByteSource {
public:
    FileBytes(int fd, std::uint64_t size)
        : fd_(fd),
          size_(size)
    {
    }
    ~FileBytes() override { ::close(fd_); }
    // The object owns its descriptor and closes it on destruction; a copy would close it twice.
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::uint64_t size() const override { return size_; }
    bool readAt(std::uint64_t offset, void* buffer, std::size_t count) const override
    {
        // Subtracting avoids a sum that could wrap. With 100 bytes, offset 90 and count 20, 20
        // exceeds the 10 left and the read fails; the first test keeps the subtraction from going
        // below zero.
        if (offset > size_ || count > size_ - offset) return false;
        auto* at = static_cast<char*>(buffer);
        while (count > 0) {
            const auto got = ::pread(fd_, at, count, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            // Zero here means the file has become shorter than the size taken at opening; without
            // this test the loop would never end.
            if (got <= 0) return false;
            at += got;
            offset += static_cast<std::uint64_t>(got);
            count -= static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    int fd_;
    std::uint64_t size_;
};

class MemoryBytes : public ByteSource {
public:
    explicit MemoryBytes(std::string bytes)
        : bytes_(std::move(bytes))
    {
    }
    std::uint64_t size() const override { return bytes_.size(); }
    bool readAt(std::uint64_t offset, void* buffer, std::size_t count) const override
    {
        if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
        if (count > 0) std::memcpy(buffer, bytes_.data() + offset, count);
        return true;
    }

private:
    std::string bytes_;
};

class Window : public ByteSource {
public:
    // The initialisers run in the order the members are declared, and the later ones need the
    // earlier: whole_ is read because the parameter has been moved from. Of 100 bytes, offset 80
    // and length 50 give a window of 20; offset 120 gives an empty one.
    Window(std::shared_ptr<const ByteSource> whole, std::uint64_t offset, std::uint64_t length)
        : whole_(std::move(whole)),
          offset_(std::min(offset, whole_->size())),
          length_(std::min(length, whole_->size() - offset_))
    {
    }
    std::uint64_t size() const override { return length_; }
    bool readAt(std::uint64_t offset, void* buffer, std::size_t count) const override
    {
        if (offset > length_ || count > length_ - offset) return false;
        return whole_->readAt(offset_ + offset, buffer, count);
    }

private:
    std::shared_ptr<const ByteSource> whole_;
    std::uint64_t offset_;
    std::uint64_t length_;
};

}  // namespace

std::shared_ptr<ByteSource> openFileBytes(const std::filesystem::path& path)
{
    // Not waiting for a FIFO's writer: only an ordinary file is taken.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) throw SourceError(path.string() + ": " + std::strerror(errno));
    // Asked of the descriptor, not the path, so the file checked is the one that will be read.
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw SourceError(path.string() + ": not an ordinary file");
    }
    return std::make_shared<FileBytes>(fd, static_cast<std::uint64_t>(status.st_size));
}

std::shared_ptr<ByteSource> memoryBytes(std::string bytes) { return std::make_shared<MemoryBytes>(std::move(bytes)); }

std::shared_ptr<ByteSource> windowOf(std::shared_ptr<const ByteSource> whole, std::uint64_t offset,
                                     std::uint64_t length)
{
    return std::make_shared<Window>(std::move(whole), offset, length);
}

}  // namespace host::drives
