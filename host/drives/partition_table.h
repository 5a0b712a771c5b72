#pragma once
// A hard disk's partitions as its master boot record lists them: the four
// primary ones numbered 1 to 4, the logical ones in an extended partition
// from 5 on, as Linux numbers them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/drives/byte_source.h"

namespace host::drives {

struct Partition {
    int number = 0;
    std::uint8_t type = 0;
    std::uint64_t offset = 0;  // in bytes
    std::uint64_t length = 0;

    bool isFat() const;
};

// Whether the first sector holds a partition table: the boot signature
// and four entries that could be partitions, one at least in use.
bool hasPartitionTable(const ByteSource& disk);
// Throws SourceError for a chain of logical partitions that loops or
// leaves the disk.
std::vector<Partition> readPartitions(const ByteSource& disk);
// The partition `wanted` names, or the first FAT partition.
Partition choosePartition(const std::vector<Partition>& partitions, std::optional<int> wanted);

}  // namespace host::drives
