// A fuzzed disk image read as the PC's drive: a floppy or a hard disk with
// a partition table, FAT12, FAT16 or FAT32. The image is refused with one
// printable line, or every file it lists has a name DOS can have, is found
// again by that name in any case, and reads to exactly its size or to an
// error the run notes; nothing is found above the root.

#include <algorithm>
#include <cctype>
#include <string>

#include "check.h"
#include "drive_checks.h"
#include "host/drives/byte_source.h"
#include "host/drives/fat_drive.h"
#include "host/drives/partition_table.h"
#include "host/drives/source_error.h"

namespace {

constexpr std::size_t kFilesChecked = 40;

void checkDosName(const std::string& name)
{
    const auto dot = name.find('.');
    const auto base = name.substr(0, dot);
    const auto extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    fuzz::require(!base.empty() && base.size() <= 8 && extension.size() <= 3 &&
                      extension.find('.') == std::string::npos,
                  "a name is 8.3");
    for (const char c : name) {
        fuzz::require(static_cast<unsigned char>(c) >= 0x20 && c != '\\' && c != '/', "a name has no control bytes");
    }
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void checkVolume(const std::shared_ptr<const host::drives::ByteSource>& bytes, std::uint64_t pieces)
{
    std::shared_ptr<const host::drives::FatVolume> volume;
    try {
        volume = std::make_shared<host::drives::FatVolume>(bytes);
    } catch (const host::drives::SourceError& e) {
        fuzz::checkRefusal(e.what());
        return;
    }
    auto trouble = std::make_shared<host::drives::ReadTrouble>();
    host::drives::FatDrive drive(volume, {}, trouble);
    std::vector<pc::DosPath> files;
    try {
        files = drive.filesEndingIn("");
    } catch (const host::drives::SourceError& e) {
        fuzz::checkRefusal(e.what());
    }
    fuzz::require(!drive.find("..\\TAVO.DOC") && !drive.find("\\..\\TAVO.DOC"), "nothing is above the root");
    files.resize(std::min(files.size(), kFilesChecked));
    for (const auto& path : files) {
        for (const auto& name : path) checkDosName(name);
        const auto text = pc::dosPathText(path);
        std::optional<host::drives::FatEntry> entry;
        pc::DosPath spelled;
        try {
            entry = drive.lookup(path, &spelled);
        } catch (const host::drives::SourceError& e) {
            fuzz::fail("a folder read once is read again", e.what());
        }
        fuzz::require(entry.has_value(), "a listed file is looked up again");
        // Where a folder holds a name twice, the first entry is the one found.
        const auto found = drive.find(lowered(text));
        if (!entry->isOrdinaryFile()) {
            fuzz::require(!found, "only an ordinary file is found");
            continue;
        }
        if (!found || found->string() != pc::dosPathText(spelled))
            fuzz::fail("a listed file is found by its name in any case, spelled as the volume spells it",
                       text + " found as " + (found ? found->string() : "nothing"));
        auto opened = drive.open(text);
        fuzz::require(opened.file != nullptr, "a listed file opens");
        bool failed = false;
        const auto content = fuzz::readThrough(*opened.file, entry->size + std::size_t{1}, pieces, failed);
        if (failed) {
            fuzz::require(trouble->first().has_value(), "a file that cannot be read on says why");
            fuzz::checkRefusal(*trouble->first());
        } else {
            fuzz::require(content.size() == entry->size, "a file reads to exactly its size");
        }
        fuzz::require(content.size() <= entry->size, "a file never reads past its size");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8) return 0;
    // The first bytes say how the files are read, in pieces of which sizes.
    std::uint64_t pieces = 0;
    for (int i = 0; i < 8; ++i) pieces = pieces << 8 | data[i];
    const auto bytes = host::drives::memoryBytes(std::string(reinterpret_cast<const char*>(data + 8), size - 8));
    if (!host::drives::bootSectorProblem(*bytes) || !host::drives::hasPartitionTable(*bytes)) {
        checkVolume(bytes, pieces);
        return 0;
    }
    try {
        const auto chosen = host::drives::choosePartition(host::drives::readPartitions(*bytes), std::nullopt);
        checkVolume(host::drives::windowOf(bytes, chosen.offset, chosen.length), pieces);
    } catch (const host::drives::SourceError& e) {
        fuzz::checkRefusal(e.what());
    }
    return 0;
}
