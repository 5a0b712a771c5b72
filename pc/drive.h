#pragma once
// The PC's drive: where DOS finds and opens the program's files. What stands
// behind it (a folder of the host, a disk image, an archive) is the host's
// business; the PC only reads, by names relative to its current directory.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace pc {

enum class FileError { None, NotFound, AccessDenied, AlreadyOpen, NotOpen, PastEnd, DeviceIo };

// A file opened on the drive, read from its start on.
class DriveFile {
public:
    virtual ~DriveFile() = default;
    // Up to `size` bytes into `buffer`: how many it read, 0 at the end of
    // the file, -1 when the drive cannot read on.
    virtual std::ptrdiff_t read(char* buffer, std::size_t size) = 0;
};

struct OpenedFile {
    std::unique_ptr<DriveFile> file;  // null when `error` says why not
    FileError error = FileError::None;
};

class Drive {
public:
    virtual ~Drive() = default;
    // An ordinary file (no directory, device, hidden or system file) that
    // `path` names: a DOS path with `\` or `/` whose case does not count.
    // Gives where the drive found it, the file's own name last.
    virtual std::optional<std::filesystem::path> find(std::string_view path) const = 0;
    virtual OpenedFile open(std::string_view path) = 0;
};

}  // namespace pc
