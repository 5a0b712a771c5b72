/*
 * Sorts a named file into document, FAT image, partitioned disk or archive, or throws a
 * SourceError whose text says why it cannot be used. kindOf runs its tests in a fixed order and
 * the first one that answers ends the search. The order matters because formats share marks: a FAT
 * boot sector and a partition table can end in the same two bytes. The name's extension counts
 * only once the bytes have settled nothing.
 */
#include "host/drives/source_kind.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "host/drives/archive_signatures.h"
#include "host/drives/fat_volume.h"
#include "host/drives/partition_table.h"
#include "host/drives/source_error.h"

namespace host::drives {

namespace {

std::string lowerExtension(const std::filesystem::path& name)
{
    auto extension = name.extension().string();
    // tolower takes only values that fit an unsigned char; a plain char above 127 may be negative,
    // hence the lambda's parameter type.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// kep.7z.002, kep.z01, kep.r00: the names the parts of a multi-volume
// archive have; their bytes say nothing of it.
bool namedAsAVolume(const std::filesystem::path& name)
{
    const auto extension = lowerExtension(name);
    const auto digits = [](std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // For kep.7z.002 the last extension is .002, so the format is looked for in the stem's own
    // extension, .7z. A plain kep.002 has none there and is no volume.
    if (extension.size() == 4 && digits(std::string_view(extension).substr(1))) {
        const auto inner = lowerExtension(name.stem());
        return inner == ".7z" || inner == ".zip" || inner == ".rar";
    }
    return extension.size() == 4 && (extension[1] == 'z' || extension[1] == 'r') &&
           digits(std::string_view(extension).substr(2));
}

bool oneOf(const std::string& extension, std::initializer_list<const char*> list)
{
    return std::any_of(list.begin(), list.end(), [&](const char* e) { return extension == e; });
}

// A read that fails counts as no match, so callers need not check the file's length first.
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
    // The end record is 22 bytes plus a comment of up to 65535, so it must start within this tail;
    // a shorter file is read whole.
    const std::uint64_t tail = std::min<std::uint64_t>(bytes.size(), 22 + 65535);
    std::string end(static_cast<std::size_t>(tail), '\0');
    if (!bytes.readAt(bytes.size() - tail, end.data(), end.size())) return std::nullopt;
    // Searched from the back, as the record is the last thing in a ZIP archive.
    const auto record = end.rfind("PK\x05\x06");
    if (record == std::string::npos || record + 22 > end.size()) {
        // Only a file that starts as a ZIP archive is blamed for the lack of an end record; other
        // formats go on to the later tests.
        if (!zipStart) return std::nullopt;
        return std::string("a ZIP archive without its end: cut short, or one part of a multi-volume archive");
    }
    // This part's number, low byte first: 01 00 is 1. A whole archive has 0 here.
    const auto disk = static_cast<unsigned char>(end[record + 4]) | static_cast<unsigned char>(end[record + 5]) << 8;
    if (disk != 0 || bytesAre(bytes, 0, "PK\x07\x08"))
        return std::string("one part of a multi-volume ZIP archive, which tavodoc cannot read");
    return std::nullopt;
}

// Reads a little-endian number by shifting in the highest byte first: 02 01 and six zeros give
// 258. A failed read gives 0, the same as a stored 0.
std::uint64_t le64At(const ByteSource& bytes, std::uint64_t offset)
{
    std::array<std::uint8_t, 8> b{};
    if (!bytes.readAt(offset, b.data(), b.size())) return 0;
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | b[static_cast<std::size_t>(i)];
    return value;
}

// A RAR 5 number: seven bits a byte, the high bit set while more follow.
std::optional<std::uint64_t> rarNumber(const ByteSource& bytes, std::uint64_t& at)
{
    std::uint64_t value = 0;
    // Ten bytes at most, low bits first: AC 02 gives 0x2C + (2 << 7) = 300. `at` is left behind
    // the last byte read, so that calls in a row read fields in a row.
    for (int shift = 0; shift < 64; shift += 7) {
        std::uint8_t b = 0;
        if (!bytes.readAt(at++, &b, 1)) return std::nullopt;
        value |= std::uint64_t{b & 0x7Fu} << shift;
        if (!(b & 0x80)) return value;
    }
    return std::nullopt;
}

// 7-Zip and RAR archives say in their first headers whether they are one
// part of several, or where their last header is.
std::optional<std::string> volumeProblem(const ByteSource& bytes)
{
    if (bytesAre(bytes, 0, "7z\xBC\xAF\x27\x1C")) {
        const auto offset = le64At(bytes, 12), size = le64At(bytes, 20);
        // Offset and size count from the end of the 32-byte start header. Each is held against the
        // file's size first so that the sum cannot overflow. In a file of 1000 bytes, offset 900
        // and size 100 reach 1032, so the end is missing.
        if (offset > bytes.size() || size > bytes.size() || 32 + offset + size > bytes.size())
            return std::string("a 7-Zip archive without its end: cut short, or one part of a multi-volume archive");
        return std::nullopt;
    }
    const std::string multi = "one part of a multi-volume RAR archive, which tavodoc cannot read";
    // The length is given because the signature holds a zero byte, at which a plain literal would
    // end.
    if (bytesAre(bytes, 0, std::string_view("Rar!\x1A\x07\x00", 7))) {
        std::array<std::uint8_t, 5> main{};  // CRC, type, flags
        // Type 0x73 is the main archive header, and bit 0 of its flags marks a volume.
        if (bytes.readAt(7, main.data(), main.size()) && main[2] == 0x73 && (main[3] & 0x01)) return multi;
        return std::nullopt;
    }
    if (bytesAre(bytes, 0, std::string_view("Rar!\x1A\x07\x01\x00", 8))) {
        std::uint64_t at = 8 + 4;  // past the header's CRC
        // The three are initialized from left to right, each moving `at` on, so their order here
        // must stay that of the header's fields.
        const auto headerSize = rarNumber(bytes, at), type = rarNumber(bytes, at), flags = rarNumber(bytes, at);
        if (!headerSize || !type || !flags || *type != 1) return std::nullopt;
        // The size of the extra area stands before the archive flags when bit 0 is set; unless it
        // is stepped over, it would be read as those flags.
        if ((*flags & 0x01) && !rarNumber(bytes, at)) return std::nullopt;  // the extra area's size
        const auto archiveFlags = rarNumber(bytes, at);
        if (archiveFlags && (*archiveFlags & 0x01)) return multi;
    }
    return std::nullopt;
}

bool startsLikeABootSector(const ByteSource& bytes)
{
    std::array<std::uint8_t, 3> start{};
    if (!bytes.readAt(0, start.data(), start.size())) return false;
    // A boot sector starts with a jump over its parameters: EB, a distance and 90, or E9.
    return (start[0] == 0xEB && start[2] == 0x90) || start[0] == 0xE9;
}

bool hasBootSignature(const ByteSource& bytes) { return bytesAre(bytes, 510, "\x55\xAA"); }

// The volume descriptors begin at sector 16 of 2048 bytes, 0x8000, and the mark follows a type
// byte.
bool isIso9660(const ByteSource& bytes) { return bytesAre(bytes, 0x8001, "CD001"); }

}  // namespace

SourceKind kindOf(const std::filesystem::path& name, const std::shared_ptr<const ByteSource>& bytes,
                  const ArchiveTest& isArchive)
{
    const auto extension = lowerExtension(name);
    const bool namedImage = oneOf(extension, {".img", ".ima", ".dsk", ".vfd", ".flp", ".hdd", ".iso"});
    const bool namedArchive = oneOf(extension, {".zip", ".lzh", ".lha", ".7z", ".rar", ".cab", ".tar", ".tgz", ".gz",
                                                ".bz2", ".xz", ".arj", ".zoo", ".ace", ".arc"});

    // Comes first because the 32 KB before a CD's descriptors may hold anything, even a boot
    // sector.
    if (isIso9660(*bytes)) return SourceKind::Archive;
    const bool fatParameters = bytes->size() >= 512 && !bootSectorProblem(*bytes);
    if (fatParameters && startsLikeABootSector(*bytes)) return SourceKind::FatImage;
    // Sound FAT parameters rule out a partition table, since a boot sector's code can look like
    // one.
    if (hasPartitionTable(*bytes) && !fatParameters) return SourceKind::PartitionedDisk;
    if (const char* format = unreadableArchiveFormat(*bytes))
        throw SourceError(std::string("an ") + format + " archive, which tavodoc cannot read");
    if (const auto problem = zipVolumeProblem(*bytes)) throw SourceError(*problem);
    if (const auto problem = volumeProblem(*bytes)) throw SourceError(*problem);
    // Parameters without the jump are weaker evidence, so they count only after the archive
    // formats above have been ruled out.
    if (fatParameters) return SourceKind::FatImage;
    // The cheap test of the bytes guards the call, as asking the archive reader may load its
    // library.
    if (mayBeAnArchive(*bytes) && isArchive(bytes)) return SourceKind::Archive;
    // A disk whose boot sector says nothing sensible: the oldest floppies,
    // or a corrupt one, which the volume then names.
    if (namedImage || (startsLikeABootSector(*bytes) && hasBootSignature(*bytes))) return SourceKind::FatImage;
    if (namedArchive) throw SourceError("not an archive that tavodoc can read");
    if (namedAsAVolume(name)) throw SourceError("one part of a multi-volume archive, which tavodoc cannot read");
    // What nothing recognised is a document, whatever its name.
    return SourceKind::Document;
}

}  // namespace host::drives
