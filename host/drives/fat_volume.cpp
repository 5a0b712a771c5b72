/*
 * Turns a volume's first sector into byte offsets and a cluster count, and answers questions about
 * chains and directories from them. The constructor reads the geometry, falls back on the floppy
 * table where that is allowed, and refuses numbers that disagree, so the later methods can compute
 * positions without judging the layout again. Chain walks go through next, which gets its value
 * from fatEntry and so from fatByte with its one cached block of the FAT. That cache changes
 * inside const methods, so threads that share a volume must take turns.
 */
#include "host/drives/fat_volume.h"

#include <algorithm>
#include <array>

#include "host/drives/source_error.h"

namespace host::drives {

namespace {

constexpr std::size_t kEntryBytes = 32;
// A FAT directory holds at most 65536 entries.
constexpr std::size_t kMostDirectoryBytes = 65536 * kEntryBytes;
// The unit in which fatByte reads and keeps the FAT. One block holds 2048 FAT16 entries, so
// following a chain of neighbouring clusters seldom reads again.
constexpr std::size_t kFatBlock = 4096;

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool isPowerOfTwo(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// What a boot sector (or a disk's size) says about the volume.
struct Geometry {
    std::uint32_t bytesPerSector = 0;
    std::uint32_t sectorsPerCluster = 0;
    std::uint32_t reservedSectors = 0;
    std::uint32_t fats = 0;
    std::uint32_t rootEntries = 0;
    std::uint64_t totalSectors = 0;
    std::uint32_t fatSectors = 0;
    std::uint32_t rootCluster = 0;  // FAT32 only
};

// The floppies of the PC's own drives, from 160 KB to 2.88 MB, by their
// size and the media byte that begins their FAT: the first DOS versions
// wrote no parameters in the boot sector.
struct FloppyFormat {
    std::uint64_t bytes;
    std::uint8_t media;
    std::uint32_t sectorsPerCluster, fatSectors, rootEntries;
};
constexpr std::array<FloppyFormat, 8> kFloppies{{
    {163840, 0xFE, 1, 1, 64},
    {184320, 0xFC, 1, 2, 64},
    {327680, 0xFF, 2, 1, 112},
    {368640, 0xFD, 2, 2, 112},
    {737280, 0xF9, 2, 3, 112},
    {1228800, 0xF9, 1, 7, 224},
    {1474560, 0xF0, 1, 9, 224},
    {2949120, 0xF0, 2, 9, 240},
}};

std::array<std::uint8_t, 512> firstSector(const ByteSource& bytes)
{
    std::array<std::uint8_t, 512> sector{};
    if (!bytes.readAt(0, sector.data(), sector.size())) throw SourceError("too small for a disk image");
    return sector;
}

// Copies the fields unjudged; geometryProblem must pass the result before anything divides by it.
Geometry geometryOfBootSector(const std::array<std::uint8_t, 512>& s)
{
    Geometry g;
    g.bytesPerSector = le16(&s[11]);
    g.sectorsPerCluster = s[13];
    g.reservedSectors = le16(&s[14]);
    g.fats = s[16];
    g.rootEntries = le16(&s[17]);
    // The 16-bit count wins unless it is zero: a 1.44 MB floppy has 2880 there, while 65536
    // sectors or more only fit the 32-bit field.
    g.totalSectors = le16(&s[19]) != 0 ? le16(&s[19]) : le32(&s[32]);
    g.fatSectors = le16(&s[22]);
    // A zero 16-bit FAT size marks the FAT32 layout. Only there do bytes 36 and 44 hold the FAT's
    // size and the root's cluster, so other volumes keep rootCluster at 0.
    if (g.fatSectors == 0) {
        g.fatSectors = le32(&s[36]);
        g.rootCluster = le32(&s[44]);
    }
    return g;
}

std::optional<std::string> geometryProblem(const Geometry& g)
{
    const auto number = [](std::uint64_t v) { return std::to_string(v); };
    if (g.bytesPerSector < 512 || g.bytesPerSector > 4096 || !isPowerOfTwo(g.bytesPerSector))
        return "the boot sector says " + number(g.bytesPerSector) + " bytes per sector";
    if (!isPowerOfTwo(g.sectorsPerCluster))
        return "the boot sector says " + number(g.sectorsPerCluster) + " sectors per cluster";
    if (g.reservedSectors == 0) return "the boot sector says no reserved sectors";
    if (g.fats == 0 || g.fats > 4) return "the boot sector says " + number(g.fats) + " FATs";
    if (g.fatSectors == 0) return "the boot sector says the FAT has no sectors";
    if (g.totalSectors == 0) return "the boot sector says the volume has no sectors";
    // Rounded up to whole sectors: 100 entries take 3200 bytes, which is 7 sectors of 512. The
    // sector size was checked above, so it cannot be zero here.
    const std::uint64_t rootSectors =
        (std::uint64_t{g.rootEntries} * kEntryBytes + g.bytesPerSector - 1) / g.bytesPerSector;
    const std::uint64_t dataStart = g.reservedSectors + std::uint64_t{g.fats} * g.fatSectors + rootSectors;
    // The constructor subtracts the data start from the volume's size in unsigned numbers; this
    // keeps the result from wrapping around.
    if (dataStart >= g.totalSectors) return "the boot sector leaves no room for data";
    return std::nullopt;
}

// These floppies have one reserved sector, so their FAT starts at byte 512 with the media byte and
// two FFh bytes. Size and media byte must both match, since F9h and F0h each belong to two sizes.
std::optional<Geometry> floppyWithoutParameters(const ByteSource& bytes)
{
    std::array<std::uint8_t, 3> fat{};
    if (!bytes.readAt(512, fat.data(), fat.size()) || fat[1] != 0xFF || fat[2] != 0xFF) return std::nullopt;
    for (const auto& f : kFloppies) {
        if (f.bytes != bytes.size() || f.media != fat[0]) continue;
        Geometry g;
        g.bytesPerSector = 512;
        g.sectorsPerCluster = f.sectorsPerCluster;
        g.reservedSectors = 1;
        g.fats = 2;
        g.rootEntries = f.rootEntries;
        g.totalSectors = f.bytes / 512;
        g.fatSectors = f.fatSectors;
        return g;
    }
    return std::nullopt;
}

// The name bytes of an entry as DOS shows them, or why they are no name.
std::optional<std::string> entryName(const std::uint8_t* e, std::string& problem)
{
    std::array<std::uint8_t, 11> raw{};
    std::copy(e, e + 11, raw.begin());
    // This has to come before the loop, which would refuse 05h as a control byte.
    if (raw[0] == 0x05) raw[0] = 0xE5;  // a name that really begins with E5h
    for (const auto c : raw) {
        if (c < 0x20 || c == '/' || c == '\\' || c == '.' || c == 0x7F) {
            problem = "a name with control bytes";
            return std::nullopt;
        }
    }
    const auto trimmed = [&](std::size_t from, std::size_t count) {
        std::string part(raw.begin() + static_cast<std::ptrdiff_t>(from),
                         raw.begin() + static_cast<std::ptrdiff_t>(from + count));
        // For a part that is all spaces find_last_not_of gives npos, and npos + 1 is 0, so the
        // whole part is erased.
        part.erase(part.find_last_not_of(' ') + 1);
        return part;
    };
    const auto base = trimmed(0, 8), extension = trimmed(8, 3);
    if (base.empty()) {
        problem = "an entry without a name";
        return std::nullopt;
    }
    return extension.empty() ? base : base + "." + extension;
}

}  // namespace

std::optional<std::string> bootSectorProblem(const ByteSource& bytes)
{
    // Tested first so that a short source gets a reason back instead of the exception firstSector
    // would throw.
    if (bytes.size() < 512) return "too small for a disk image";
    return geometryProblem(geometryOfBootSector(firstSector(bytes)));
}

FatVolume::FatVolume(std::shared_ptr<const ByteSource> bytes)
    : bytes_(std::move(bytes))
{
    auto geometry = geometryOfBootSector(firstSector(*bytes_));
    if (const auto problem = geometryProblem(geometry)) {
        // A boot sector with the signature of later DOS versions has its
        // parameters wrong; only one without it may have none.
        const auto sector = firstSector(*bytes_);
        const bool hasSignature = sector[510] == 0x55 && sector[511] == 0xAA;
        const auto floppy = hasSignature ? std::nullopt : floppyWithoutParameters(*bytes_);
        if (!floppy) throw SourceError(*problem);
        geometry = *floppy;
    }
    const auto& g = geometry;
    bytesPerSector_ = g.bytesPerSector;
    clusterBytes_ = g.bytesPerSector * g.sectorsPerCluster;
    fatStart_ = std::uint64_t{g.reservedSectors} * g.bytesPerSector;
    fatLength_ = std::uint64_t{g.fatSectors} * g.bytesPerSector;
    // Steps over every copy of the FAT; chains are read from the first copy alone, at fatStart_.
    rootStart_ = fatStart_ + fatLength_ * g.fats;
    rootEntries_ = g.rootEntries;
    const std::uint64_t rootBytes =
        (std::uint64_t{g.rootEntries} * kEntryBytes + g.bytesPerSector - 1) / g.bytesPerSector * g.bytesPerSector;
    dataStart_ = rootStart_ + rootBytes;
    const std::uint64_t clusters = (g.totalSectors * g.bytesPerSector - dataStart_) / clusterBytes_;
    // The cluster count alone decides the width of a FAT entry. A 1.44 MB floppy has 2880 - 33 =
    // 2847 clusters of one sector and so is FAT12. The limits also keep the highest cluster
    // number, the count plus 1, below the bad-cluster mark: for FAT12 that is at most FF5h against
    // FF7h.
    if (clusters < 4085) {
        fatBits_ = 12;
    } else if (clusters < 65525) {
        fatBits_ = 16;
    } else {
        fatBits_ = 32;
        if (clusters > 0x0FFFFFF5) throw SourceError("the boot sector says more clusters than FAT32 has");
    }
    clusters_ = static_cast<std::uint32_t>(clusters);
    if (fatBits_ == 32) {
        // With a 16-bit FAT size the root cluster was never read from the sector, so such a volume
        // cannot be used as FAT32.
        if (g.rootEntries != 0 || le16(&firstSector(*bytes_)[22]) != 0)
            throw SourceError("the boot sector mixes FAT16 and FAT32 parameters");
        rootCluster_ = g.rootCluster;
        if (rootCluster_ < 2 || rootCluster_ > clusters_ + 1)
            throw SourceError("the root directory's cluster is past the end of the volume");
    } else if (g.rootEntries == 0) {
        throw SourceError("the boot sector says the root directory has no entries");
    }
    // Clusters are numbered from 2, so the FAT needs two entries more than there are clusters. On
    // a 1.44 MB floppy 9 sectors hold 4608 * 8 / 12 = 3072 entries, and 2849 are needed.
    if (fatLength_ * 8 / static_cast<std::uint64_t>(fatBits_) < std::uint64_t{clusters_} + 2)
        throw SourceError("the FAT is too small for the volume's clusters");
}

// Gives one byte of the first FAT copy, loading the block around it when another one is cached.
// The last block may be shorter than kFatBlock.
std::uint8_t FatVolume::fatByte(std::uint64_t index) const
{
    if (index >= fatLength_) throw SourceError("a cluster is past the end of the FAT");
    const auto blockStart = index / kFatBlock * kFatBlock;
    if (blockStart != fatBlockStart_) {
        fatBlock_.assign(static_cast<std::size_t>(std::min<std::uint64_t>(kFatBlock, fatLength_ - blockStart)), 0);
        if (!bytes_->readAt(fatStart_ + blockStart, fatBlock_.data(), fatBlock_.size())) {
            // The buffer has already been overwritten. UINT64_MAX is no multiple of kFatBlock, so
            // the next call reads afresh instead of using these bytes.
            fatBlockStart_ = UINT64_MAX;
            throw SourceError("the image ends inside the FAT");
        }
        fatBlockStart_ = blockStart;
    }
    return fatBlock_[static_cast<std::size_t>(index - blockStart)];
}

std::uint32_t FatVolume::fatEntry(std::uint32_t cluster) const
{
    switch (fatBits_) {
    case 12: {
        // Two 12-bit entries share three bytes. Cluster 4 starts at byte 6 and takes the low 12
        // bits of the pair, cluster 5 starts at byte 7 and takes the high 12. A pair may cross
        // cached blocks, as cluster 2730 does at bytes 4095 and 4096, so each byte is fetched by
        // itself.
        const std::uint64_t at = std::uint64_t{cluster} * 3 / 2;
        const std::uint32_t pair = fatByte(at) | static_cast<std::uint32_t>(fatByte(at + 1)) << 8;
        return (cluster & 1) ? pair >> 4 : pair & 0xFFF;
    }
    case 16: return fatByte(std::uint64_t{cluster} * 2) | static_cast<std::uint32_t>(fatByte(cluster * 2ULL + 1)) << 8;
    default: {
        const std::uint64_t at = std::uint64_t{cluster} * 4;
        // The top four bits of a FAT32 entry are not part of the cluster number.
        return (fatByte(at) | static_cast<std::uint32_t>(fatByte(at + 1)) << 8 |
                static_cast<std::uint32_t>(fatByte(at + 2)) << 16 | static_cast<std::uint32_t>(fatByte(at + 3)) << 24) &
               0x0FFFFFFF;
    }
    }
}

std::optional<std::uint32_t> FatVolume::next(std::uint32_t cluster) const
{
    const std::uint32_t value = fatEntry(cluster);
    const std::uint32_t bad = fatBits_ == 12 ? 0xFF7 : fatBits_ == 16 ? 0xFFF7 : 0x0FFFFFF7;
    // Values above the bad mark end a chain, FF8h to FFFh on FAT12. This must be tested before the
    // range check below, which would refuse them.
    if (value > bad) return std::nullopt;
    if (value == bad) throw SourceError("a FAT chain runs into a bad cluster");
    if (value < 2) throw SourceError("a FAT chain runs into a free cluster");
    if (value > clusters_ + 1) throw SourceError("a FAT chain points past the end of the volume");
    return value;
}

// Walks the chain to its end, even past the clusters the size needs; a longer chain is accepted.
// An empty file passes without a look at its first cluster.
void FatVolume::checkChain(const FatEntry& file) const
{
    // Rounded up: 1025 bytes in clusters of 512 need 3.
    const std::uint64_t needed = (std::uint64_t{file.size} + clusterBytes_ - 1) / clusterBytes_;
    if (needed == 0) return;
    if (file.firstCluster < 2 || file.firstCluster > clusters_ + 1)
        throw SourceError(file.name + " starts past the end of the volume");
    std::uint64_t length = 1;
    for (auto cluster = next(file.firstCluster); cluster; cluster = next(*cluster)) {
        // A chain without repeats cannot have more links than the volume has clusters, so a
        // greater length proves a loop without remembering the clusters visited.
        if (++length > clusters_) throw SourceError("the FAT chain of " + file.name + " loops");
    }
    if (length < needed) throw SourceError("the FAT chain of " + file.name + " ends before the file does");
}

bool FatVolume::readCluster(std::uint32_t cluster, std::uint32_t offset, char* buffer, std::size_t count) const
{
    // The count is compared with what is left after the offset, because adding the two could
    // overflow. A range that crosses into the next cluster is refused; the caller has to follow
    // the chain.
    if (cluster < 2 || cluster > clusters_ + 1 || offset > clusterBytes_ || count > clusterBytes_ - offset)
        return false;
    return bytes_->readAt(dataStart_ + std::uint64_t{cluster - 2} * clusterBytes_ + offset, buffer, count);
}

std::vector<std::uint8_t> FatVolume::directoryBytes(std::uint32_t firstCluster) const
{
    std::vector<std::uint8_t> bytes;
    // On FAT12 and FAT16 the root is a fixed area before the data and has no chain; on FAT32 it is
    // a chain like any other directory.
    if (firstCluster == kRoot && fatBits_ != 32) {
        bytes.resize(std::size_t{rootEntries_} * kEntryBytes);
        if (!bytes_->readAt(rootStart_, bytes.data(), bytes.size()))
            throw SourceError("the image ends inside the root directory");
        return bytes;
    }
    std::uint32_t cluster = firstCluster == kRoot ? rootCluster_ : firstCluster;
    if (cluster < 2 || cluster > clusters_ + 1) throw SourceError("a directory starts past the end of the volume");
    for (std::uint64_t count = 1;; ++count) {
        // Both limits stop a chain that never ends, and the second keeps memory to about 2 MB even
        // on a large volume.
        if (count > clusters_ || bytes.size() >= kMostDirectoryBytes)
            throw SourceError("a directory's FAT chain loops");
        const auto at = bytes.size();
        bytes.resize(at + clusterBytes_);
        if (!readCluster(cluster, 0, reinterpret_cast<char*>(bytes.data() + at), clusterBytes_))
            throw SourceError("the image ends inside a directory");
        // The directory ends at its first unused entry; the clusters after
        // it need not be read.
        for (auto e = at; e < bytes.size(); e += kEntryBytes) {
            if (bytes[e] == 0) return bytes;
        }
        const auto following = next(cluster);
        if (!following) return bytes;
        cluster = *following;
    }
}

std::vector<FatEntry> FatVolume::directory(std::uint32_t firstCluster) const
{
    const auto bytes = directoryBytes(firstCluster);
    std::vector<FatEntry> entries;
    for (std::size_t at = 0; at + kEntryBytes <= bytes.size(); at += kEntryBytes) {
        const std::uint8_t* e = bytes.data() + at;
        // An unused first byte ends the directory, and what follows it may be old data.
        if (e[0] == 0x00) break;
        const std::uint8_t attributes = e[11];
        if (e[0] == 0xE5 || (attributes & 0x3F) == 0x0F) continue;  // deleted, or a long name's part
        // Must come before entryName, which refuses a dot in the name bytes and would make every
        // subdirectory an error.
        if (e[0] == '.' && (e[1] == ' ' || (e[1] == '.' && e[2] == ' '))) continue;
        if (attributes & FatEntry::kVolume) continue;
        std::string problem;
        const auto name = entryName(e, problem);
        if (!name) throw SourceError("a directory holds " + problem);
        FatEntry entry;
        entry.name = *name;
        entry.attributes = attributes;
        // The high half at byte 20 belongs to the cluster number on FAT32 only; elsewhere it is
        // ignored.
        entry.firstCluster = le16(e + 26) | (fatBits_ == 32 ? static_cast<std::uint32_t>(le16(e + 20)) << 16 : 0);
        entry.size = entry.isDirectory() ? 0 : le32(e + 28);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace host::drives
