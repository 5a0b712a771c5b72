// A fuzzed archive or CD image read as the PC's drive through libarchive,
// after it has been told apart from images and documents; whatever
// libarchive takes for an archive passes the quick look at its signatures
// that decides whether libarchive is asked at all. It is refused with one
// printable line, or no member's path leaves the archive, every file
// member is found again by its path in any case, and reading one gives no
// more than the PC asks for and ends at its end or at an error the run
// notes.

#include <algorithm>
#include <cctype>
#include <string>

#include "check.h"
#include "drive_checks.h"
#include "host/archives/archive_drive.h"
#include "host/archives/archive_source.h"
#include "host/drives/archive_signatures.h"
#include "host/drives/source_error.h"
#include "host/drives/source_kind.h"

namespace {

constexpr std::size_t kMembersChecked = 20;
constexpr std::size_t kBytesRead = 1 << 20;

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8) return 0;
    std::uint64_t pieces = 0;
    for (int i = 0; i < 8; ++i) pieces = pieces << 8 | data[i];
    const auto bytes = host::drives::memoryBytes(std::string(reinterpret_cast<const char*>(data + 8), size - 8));
    // What the bytes are taken for: a refusal names a format or a part.
    try {
        host::drives::kindOf("fuzzed", bytes, host::drives::isArchive);
    } catch (const host::drives::SourceError& e) {
        fuzz::checkRefusal(e.what());
    }
    fuzz::require(!host::drives::isArchive(bytes) || host::drives::mayBeAnArchive(*bytes),
                  "an archive libarchive takes passes the look at its signatures");
    auto trouble = std::make_shared<host::drives::ReadTrouble>();
    std::unique_ptr<host::drives::ArchiveDrive> drive;
    try {
        drive = std::make_unique<host::drives::ArchiveDrive>(bytes, trouble);
    } catch (const host::drives::SourceError& e) {
        fuzz::checkRefusal(e.what());
        return 0;
    }
    std::size_t checked = 0;
    for (const auto& member : drive->members()) {
        fuzz::require(!member.path.empty(), "a member has a path");
        for (const auto& name : member.path)
            fuzz::require(!name.empty() && name != "." && name != "..", "no member's path leaves the archive");
        if (!member.header.regular || checked++ == kMembersChecked) continue;
        const auto text = pc::dosPathText(member.path);
        // Where an archive holds a path twice, the last member counts.
        const auto counted = drive->lookup(member.path);
        fuzz::require(counted.has_value(), "a member is looked up by its path");
        if (drive->find("\\" + lowered(text)).has_value() != counted->header.regular)
            fuzz::fail("a file member is found by its path in any case", text);
        try {
            const auto file = drive->openMember(member);
            bool failed = false;
            const auto content = fuzz::readThrough(*file, kBytesRead, pieces, failed);
            fuzz::require(content.size() <= kBytesRead, "no more is read than the PC asks for");
            if (failed) {
                fuzz::require(trouble->first().has_value(), "a member that cannot be read on says why");
                fuzz::checkRefusal(*trouble->first());
            }
        } catch (const host::drives::SourceError& e) {
            fuzz::checkRefusal(e.what());
        }
    }
    return 0;
}
