#pragma once
// A FAT12, FAT16 or FAT32 file system as DOS reads it: the boot sector's
// parameters (or, on the oldest floppies that have none, those the disk's
// size and media byte give), the FAT's cluster chains and the directories'
// 8.3 entries. Anything that does not add up is a SourceError; every read
// stays inside the bytes of the volume.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/drives/byte_source.h"

namespace host::drives {

struct FatEntry {
    static constexpr std::uint8_t kHidden = 0x02, kSystem = 0x04, kVolume = 0x08, kDirectory = 0x10;

    std::string name;  // as DOS shows it: "SPEL.DOC", "README"
    std::uint8_t attributes = 0;
    std::uint32_t firstCluster = 0;
    std::uint32_t size = 0;

    bool isDirectory() const { return (attributes & kDirectory) != 0; }
    // What a directory search for ordinary files finds.
    bool isOrdinaryFile() const { return (attributes & (kHidden | kSystem | kVolume | kDirectory)) == 0; }
};

class FatVolume {
public:
    // The cluster that stands for the root directory.
    static constexpr std::uint32_t kRoot = 0;

    explicit FatVolume(std::shared_ptr<const ByteSource> bytes);

    int fatBits() const { return fatBits_; }
    std::uint32_t clusterBytes() const { return clusterBytes_; }
    // The entries of a directory, without its "." and "..", deleted and
    // long-name entries or the volume label.
    std::vector<FatEntry> directory(std::uint32_t firstCluster) const;
    // The cluster after `cluster` in its chain; empty at the chain's end.
    std::optional<std::uint32_t> next(std::uint32_t cluster) const;
    // Makes sure the file's chain holds its size and ends.
    void checkChain(const FatEntry& file) const;
    // Reads `count` bytes at `offset` inside `cluster`.
    bool readCluster(std::uint32_t cluster, std::uint32_t offset, char* buffer, std::size_t count) const;

private:
    std::uint8_t fatByte(std::uint64_t index) const;
    std::uint32_t fatEntry(std::uint32_t cluster) const;
    std::vector<std::uint8_t> directoryBytes(std::uint32_t firstCluster) const;

    std::shared_ptr<const ByteSource> bytes_;
    int fatBits_ = 12;
    std::uint32_t bytesPerSector_ = 512;
    std::uint32_t clusterBytes_ = 512;
    std::uint64_t fatStart_ = 0;
    std::uint64_t fatLength_ = 0;
    std::uint64_t rootStart_ = 0;
    std::uint32_t rootEntries_ = 0;
    std::uint32_t rootCluster_ = 0;
    std::uint64_t dataStart_ = 0;
    std::uint32_t clusters_ = 0;
    mutable std::vector<std::uint8_t> fatBlock_;
    mutable std::uint64_t fatBlockStart_ = UINT64_MAX;
};

// Whether the first sector looks like a FAT boot sector whose parameters
// hold together; why not, when it does not.
std::optional<std::string> bootSectorProblem(const ByteSource& bytes);

}  // namespace host::drives
