#include "host/drives/source_kind.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "host/drives/archive_reader.h"
#include "host/drives/fat_volume.h"
#include "host/drives/partition_table.h"
#include "host/drives/source_error.h"

namespace host::drives {

namespace {

std::string lowerExtension(const std::filesystem::path& name)
{
    auto extension = name.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool oneOf(const std::string& extension, std::initializer_list<const char*> list)
{
    return std::any_of(list.begin(), list.end(), [&](const char* e) { return extension == e; });
}

bool bytesAre(const ByteSource& bytes, std::uint64_t offset, std::string_view expected)
{
    std::string got(expected.size(), '\0');
    return bytes.readAt(offset, got.data(), got.size()) && got == expected;
}

// Archive formats of the DOS years that libarchive does not read.
const char* unreadableArchiveFormat(const ByteSource& bytes)
{
    if (bytesAre(bytes, 0, "\x60\xEA")) return "ARJ";
    if (bytesAre(bytes, 20, "\xDC\xA7\xC4\xFD")) return "ZOO";
    if (bytesAre(bytes, 7, "**ACE**")) return "ACE";
    return nullptr;
}

// A ZIP archive's end record tells which part of a multi-volume archive
// this is; one without it was cut short or is a part before the last.
std::optional<std::string> zipVolumeProblem(const ByteSource& bytes)
{
    const bool zipStart = bytesAre(bytes, 0, "PK\x03\x04") || bytesAre(bytes, 0, "PK\x07\x08");
    const std::uint64_t tail = std::min<std::uint64_t>(bytes.size(), 22 + 65535);
    std::string end(static_cast<std::size_t>(tail), '\0');
    if (!bytes.readAt(bytes.size() - tail, end.data(), end.size())) return std::nullopt;
    const auto record = end.rfind("PK\x05\x06");
    if (record == std::string::npos || record + 22 > end.size()) {
        if (!zipStart) return std::nullopt;
        return std::string("a ZIP archive without its end: cut short, or one part of a multi-volume archive");
    }
    const auto disk = static_cast<unsigned char>(end[record + 4]) | static_cast<unsigned char>(end[record + 5]) << 8;
    if (disk != 0 || bytesAre(bytes, 0, "PK\x07\x08"))
        return std::string("one part of a multi-volume ZIP archive, which tavodoc cannot read");
    return std::nullopt;
}

bool startsLikeABootSector(const ByteSource& bytes)
{
    std::array<std::uint8_t, 3> start{};
    if (!bytes.readAt(0, start.data(), start.size())) return false;
    return (start[0] == 0xEB && start[2] == 0x90) || start[0] == 0xE9;
}

bool hasBootSignature(const ByteSource& bytes) { return bytesAre(bytes, 510, "\x55\xAA"); }

bool isIso9660(const ByteSource& bytes) { return bytesAre(bytes, 0x8001, "CD001"); }

}  // namespace

SourceKind kindOf(const std::filesystem::path& name, const std::shared_ptr<const ByteSource>& bytes)
{
    const auto extension = lowerExtension(name);
    const bool namedImage = oneOf(extension, {".img", ".ima", ".dsk", ".vfd", ".flp", ".hdd", ".iso"});
    const bool namedArchive = oneOf(extension, {".zip", ".lzh", ".lha", ".7z", ".rar", ".cab", ".tar", ".tgz", ".gz",
                                                ".bz2", ".xz", ".arj", ".zoo", ".ace", ".arc"});

    if (isIso9660(*bytes)) return SourceKind::Archive;
    const bool fatParameters = bytes->size() >= 512 && !bootSectorProblem(*bytes);
    if (fatParameters && startsLikeABootSector(*bytes)) return SourceKind::FatImage;
    if (hasPartitionTable(*bytes) && !fatParameters) return SourceKind::PartitionedDisk;
    if (const char* format = unreadableArchiveFormat(*bytes))
        throw SourceError(std::string("an ") + format + " archive, which tavodoc cannot read");
    if (const auto problem = zipVolumeProblem(*bytes)) throw SourceError(*problem);
    if (fatParameters) return SourceKind::FatImage;
    try {
        ArchiveReader reader(bytes);
        MemberHeader header;
        try {
            reader.next(header);
            return SourceKind::Archive;
        } catch (const SourceError&) {
            if (reader.recognised()) return SourceKind::Archive;  // its opening says what is wrong
        }
    } catch (const SourceError&) {
    }
    // A disk whose boot sector says nothing sensible: the oldest floppies,
    // or a corrupt one, which the volume then names.
    if (namedImage || (startsLikeABootSector(*bytes) && hasBootSignature(*bytes))) return SourceKind::FatImage;
    if (namedArchive) throw SourceError("not an archive that tavodoc can read");
    return SourceKind::Document;
}

}  // namespace host::drives
