#include "host/drives/archive_signatures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace host::drives {

namespace {

using namespace std::string_view_literals;

// How far from the end a ZIP archive's end record may start: the record
// and the longest comment after it.
constexpr std::uint64_t kZipEndReach = 22 + 65535;
constexpr std::size_t kTarBlock = 512;
constexpr std::size_t kStartRead = 16;

// What the formats and compressions start with.
constexpr std::array kStarts{
    "7z\xBC\xAF\x27\x1C"sv,  // 7-Zip
    "MZ"sv,                  // a program: self-extracting 7-Zip, RAR, CAB or LHA
    "\x7F\x45LF"sv,          // a program on Unix: self-extracting 7-Zip or RAR
    "!<arch>\n"sv,           // ar
    "MSCF"sv,                // CAB
    "0707"sv,                // cpio, portable
    "\xC7\x71"sv,            // cpio, binary, little-endian
    "\x71\xC7"sv,            // cpio, binary, big-endian
    "Rar!\x1A\x07"sv,        // RAR 4 and 5
    "xar!"sv,                // xar
    "\x1F\x8B"sv,            // gzip
    "\x1F\x9D"sv,            // compress
    "BZh"sv,                 // bzip2
    "\xFD\x37zXZ"sv,         // xz
    "LZIP"sv,                // lzip
    "\x28\xB5\x2F\xFD"sv,    // zstd
    "\x04\x22\x4D\x18"sv,    // LZ4
    "\x02\x21\x4C\x18"sv,    // LZ4, legacy frame
};

// A skippable frame, which zstd and LZ4 streams may start with.
bool skippableFrame(std::string_view start)
{
    return start.size() >= 4 && (static_cast<unsigned char>(start[0]) & 0xF0) == 0x50 &&
           start.substr(1, 3) == "\x2A\x4D\x18"sv;
}

// An LHA header's method, such as "-lh5-", two bytes in.
bool lhaHeader(std::string_view start)
{
    return start.size() >= 7 && start[2] == '-' && start[3] == 'l' && start[6] == '-';
}

// A raw LZMA stream has no magic: its properties byte and a dictionary
// size of a power of two, or of whole MiB as xz's lzma makes when short
// of memory.
bool lzmaHeader(std::string_view start)
{
    if (start.size() < 13 || static_cast<unsigned char>(start[0]) > (4 * 5 + 4) * 9 + 8) return false;
    std::uint32_t dictionary = 0;
    for (int i = 4; i >= 1; --i)
        dictionary = dictionary << 8 | static_cast<unsigned char>(start[static_cast<std::size_t>(i)]);
    const bool powerOfTwo =
        dictionary >= (1u << 12) && dictionary <= (1u << 30) && (dictionary & (dictionary - 1)) == 0;
    const bool wholeMiB = dictionary >= (3u << 20) && dictionary <= (63u << 20) && dictionary % (1u << 20) == 0;
    return powerOfTwo || wholeMiB;
}

// A tar archive's first block: all zeros (an empty archive), or a header
// whose checksum field holds the sum of its bytes, counted unsigned or, as
// some old tars did, signed.
bool tarHeader(const ByteSource& bytes)
{
    std::array<unsigned char, kTarBlock> block{};
    if (!bytes.readAt(0, block.data(), block.size())) return false;
    if (std::all_of(block.begin(), block.end(), [](unsigned char c) { return c == 0; })) return true;
    constexpr std::size_t kField = 148, kFieldEnd = 156;
    const auto octal = [](unsigned char c) { return c >= '0' && c <= '7'; };
    if (!std::all_of(block.begin() + kField, block.begin() + kFieldEnd,
                     [&](unsigned char c) { return c == ' ' || c == 0 || octal(c); }))
        return false;
    std::size_t at = kField;
    while (at < kFieldEnd && block[at] == ' ') ++at;
    long stored = 0;
    for (; at < kFieldEnd && octal(block[at]); ++at) stored = stored * 8 + (block[at] - '0');
    long unsignedSum = 0, signedSum = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const bool field = i >= kField && i < kFieldEnd;
        unsignedSum += field ? ' ' : block[i];
        signedSum += field ? ' ' : static_cast<signed char>(block[i]);
    }
    return stored == unsignedSum || stored == signedSum;
}

bool zipEndRecord(const ByteSource& bytes)
{
    const auto tail = std::min(bytes.size(), kZipEndReach);
    std::string end(static_cast<std::size_t>(tail), '\0');
    return bytes.readAt(bytes.size() - tail, end.data(), end.size()) && end.find("PK\x05\x06"sv) != std::string::npos;
}

}  // namespace

bool mayBeAnArchive(const ByteSource& bytes)
{
    std::string start(static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), kStartRead)), '\0');
    if (!bytes.readAt(0, start.data(), start.size())) return false;
    const auto startsWith = [&](std::string_view magic) { return std::string_view(start).starts_with(magic); };
    return std::any_of(kStarts.begin(), kStarts.end(), startsWith) || skippableFrame(start) || lhaHeader(start) ||
           lzmaHeader(start) || tarHeader(bytes) || zipEndRecord(bytes);
}

}  // namespace host::drives
