#pragma once
// The bytes of a disk image or archive, read where a reader asks and never
// written: a host file, a part of one (a partition), or bytes in memory.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace host::drives {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Reads exactly `count` bytes at `offset`; false when they are not all
    // there or the host cannot read them.
    virtual bool readAt(std::uint64_t offset, void* buffer, std::size_t count) const = 0;
};

// Opens a host file for reading; throws SourceError when it cannot.
std::shared_ptr<ByteSource> openFileBytes(const std::filesystem::path& path);
std::shared_ptr<ByteSource> memoryBytes(std::string bytes);
// `length` bytes of `whole` from `offset` on, as far as `whole` goes.
std::shared_ptr<ByteSource> windowOf(std::shared_ptr<const ByteSource> whole, std::uint64_t offset,
                                     std::uint64_t length);

}  // namespace host::drives
