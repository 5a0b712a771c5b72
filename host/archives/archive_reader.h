#pragma once
// One pass through an archive with libarchive, reading its bytes from a
// ByteSource: ZIP, LHA/LZH, 7-Zip, RAR, CAB, tar (plain or compressed),
// cpio, ar, xar, and ISO 9660 CD images as DOS sees them (their plain 8.3
// names, without the Joliet or Rock Ridge names). No format that would run
// a program or read a file beside the archive is offered.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/drives/byte_source.h"

struct archive;
struct archive_entry;

namespace host::drives {

struct MemberHeader {
    std::string path;  // as stored
    bool directory = false;
    bool regular = false;
    bool encrypted = false;
    std::int64_t size = -1;  // -1 when the archive does not say
};

class ArchiveReader {
public:
    explicit ArchiveReader(std::shared_ptr<const ByteSource> bytes);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // Moves on to the next member; false after the last. Throws
    // SourceError with libarchive's reason when the archive cannot be read.
    bool next(MemberHeader& header);
    // Reads the current member's data: bytes read, 0 at its end, -1 on an
    // error, which error() then tells.
    std::ptrdiff_t read(char* buffer, std::size_t size);
    std::string error() const;
    // Whether libarchive took the bytes for an archive of some format, also
    // when reading it then failed.
    bool recognised() const;
    std::string formatName() const;

private:
    static long long readCallback(archive*, void* self, const void** buffer);
    static long long skipCallback(archive*, void* self, long long request);
    static long long seekCallback(archive*, void* self, long long offset, int whence);

    std::shared_ptr<const ByteSource> bytes_;
    archive* archive_ = nullptr;
    std::uint64_t position_ = 0;
    std::vector<char> buffer_;
};

}  // namespace host::drives
