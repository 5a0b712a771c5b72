/*
 * Reads the partition entries of a disk's first sector, follows the chain of tables inside an
 * extended partition, and picks the partition to use. Both hasPartitionTable and readPartitions
 * get their entries from entriesAt, which gives nothing for a sector it cannot read or that lacks
 * the 55h AAh signature. Sector numbers become byte offsets from the start of the disk here.
 */
#include "host/drives/partition_table.h"

#include <array>
#include <cstdio>
#include <set>

#include "host/drives/source_error.h"

namespace host::drives {

namespace {

constexpr std::uint64_t kSector = 512;
constexpr int kMostLogical = 64;

struct RawEntry {
    std::uint8_t status, type;
    std::uint32_t start, sectors;
};

std::optional<std::array<RawEntry, 4>> entriesAt(const ByteSource& disk, std::uint64_t offset)
{
    std::array<std::uint8_t, 512> s{};
    if (!disk.readAt(offset, s.data(), s.size()) || s[510] != 0x55 || s[511] != 0xAA) return std::nullopt;
    std::array<RawEntry, 4> entries{};
    for (int i = 0; i < 4; ++i) {
        // Four entries of 16 bytes from byte 446 end exactly at the signature at 510.
        const std::uint8_t* e = &s[446 + 16 * i];
        const auto le32 = [](const std::uint8_t* p) {
            // The last byte is widened before its shift, since 80h << 24 does not fit a signed
            // int.
            return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<std::uint32_t>(p[3]) << 24;
        };
        entries[static_cast<std::size_t>(i)] = {e[0], e[4], le32(e + 8), le32(e + 12)};
    }
    return entries;
}

bool isExtended(std::uint8_t type) { return type == 0x05 || type == 0x0F || type == 0x85; }

std::string hex(std::uint8_t type)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", type);
    return text;
}

}  // namespace

bool Partition::isFat() const
{
    // The types from 11h on are the hidden forms of the first six, each 10h higher: 06h becomes
    // 16h.
    switch (type) {
    case 0x01:
    case 0x04:
    case 0x06:
    case 0x0B:
    case 0x0C:
    case 0x0E:
    case 0x11:
    case 0x14:
    case 0x16:
    case 0x1B:
    case 0x1C:
    case 0x1E: return true;
    default: return false;
    }
}

bool hasPartitionTable(const ByteSource& disk)
{
    const auto entries = entriesAt(disk, 0);
    if (!entries) return false;
    bool used = false;
    for (const auto& e : *entries) {
        // A FAT boot sector carries the same signature, with other bytes where the entries would
        // be. A status that is neither 00h nor 80h tells it from a table.
        if (e.status != 0x00 && e.status != 0x80) return false;
        if (e.type != 0) used = true;
    }
    return used;
}

std::vector<Partition> readPartitions(const ByteSource& disk)
{
    const auto primary = entriesAt(disk, 0);
    if (!primary) throw SourceError("no partition table");
    std::vector<Partition> partitions;
    std::optional<std::uint64_t> extended;
    for (int i = 0; i < 4; ++i) {
        const auto& e = (*primary)[static_cast<std::size_t>(i)];
        if (e.type == 0) continue;
        if (e.type == 0xEE) throw SourceError("a GUID partition table, which DOS cannot read");
        if (isExtended(e.type)) {
            // Only the first extended partition is followed. Its start stays the base for all
            // links below.
            if (!extended) extended = e.start * kSector;
            continue;
        }
        // The number is the slot's, so an empty slot before it leaves a gap. Multiplying by the
        // 64-bit kSector keeps large offsets from overflowing.
        partitions.push_back({i + 1, e.type, e.start * kSector, e.sectors * kSector});
    }
    if (extended) {
        std::set<std::uint64_t> seen;
        std::uint64_t at = *extended;
        for (int number = 5;; ++number) {
            if (number - 5 >= kMostLogical || !seen.insert(at).second)
                throw SourceError("the chain of logical partitions loops");
            const auto entries = entriesAt(disk, at);
            if (!entries) throw SourceError("the chain of logical partitions leaves the disk");
            const auto& logical = (*entries)[0];
            // A logical partition's start counts from its own table, but a link's start counts
            // from the extended partition. With that at sector 1000, a link of 500 leads to the
            // table at 1500, and a start of 63 there means sector 1563.
            if (logical.type != 0)
                partitions.push_back({number, logical.type, at + logical.start * kSector, logical.sectors * kSector});
            const auto& link = (*entries)[1];
            // A link of 0 would lead back to the first table, so it ends the chain.
            if (!isExtended(link.type) || link.start == 0) break;
            at = *extended + link.start * kSector;
        }
    }
    for (const auto& p : partitions) {
        if (p.offset >= disk.size())
            throw SourceError("partition " + std::to_string(p.number) + " starts past the end of the disk");
    }
    return partitions;
}

// Takes the first match in list order, primary partitions before logical ones. A wanted partition
// of another type is an error, not passed over, and the types gathered on the way go into the
// message when nothing matches.
Partition choosePartition(const std::vector<Partition>& partitions, std::optional<int> wanted)
{
    std::string held;
    for (const auto& p : partitions) {
        if (wanted ? p.number == *wanted : p.isFat()) {
            if (!p.isFat())
                throw SourceError("partition " + std::to_string(p.number) + " is of type " + hex(p.type) +
                                  ", not a FAT partition");
            return p;
        }
        held += (held.empty() ? "" : ", ") + std::to_string(p.number) + " (type " + hex(p.type) + ")";
    }
    const std::string what = wanted ? "no partition " + std::to_string(*wanted) : "no FAT partition";
    throw SourceError(what + (held.empty() ? "; the disk has no partitions" : "; the disk has " + held));
}

}  // namespace host::drives
