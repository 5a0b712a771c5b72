/*
 * Presents an archive as a read-only drive by indexing member headers first and reading data
 * later. The constructor walks the archive once, turns stored names into DOS paths and records
 * each member's position in that walk. find() and open() resolve a path against the current
 * directory and hand it to lookup(), which searches the index. openMember() then starts a second
 * reader and steps forward to the recorded position, because a reader can't jump to a member. Read
 * errors end up in the shared ReadTrouble.
 */
#include "host/archives/archive_drive.h"

#include <algorithm>

#include "host/drives/printable.h"
#include "host/drives/source_error.h"

namespace host::drives {

namespace {

// Bounds on what the index of names may take.
constexpr std::size_t kMostMembers = 100000;
// 16 << 20 is 16,777,216 bytes, summed over the stored names of all members, folders included.
constexpr std::size_t kMostNameBytes = 16 << 20;

// Compares whole path components, so A\BC does not start with A\B. The size test has to come
// first: std::equal takes its length from the prefix and would run past the end of a shorter path.
bool startsWith(const pc::DosPath& path, const pc::DosPath& prefix)
{
    return path.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), path.begin(),
                      [](const std::string& a, const std::string& b) { return pc::sameDosName(a, b); });
}

// Both kinds of slash separate components, and empty or "." components vanish: "./DOCS//A.DOC"
// becomes DOCS, A.DOC, while "./" becomes an empty path.
pc::DosPath memberPath(const std::string& stored)
{
    const bool absolute = !stored.empty() && (stored.front() == '/' || stored.front() == '\\');
    const bool driveLetter = stored.size() >= 2 && stored[1] == ':';
    if (absolute || driveLetter) throw SourceError("member " + printableName(stored) + " has an absolute path");
    pc::DosPath path;
    std::size_t start = 0;
    // The last component sets start to size + 1, which ends the loop. With "<=", a trailing slash
    // gives one more, empty component, which is dropped.
    while (start <= stored.size()) {
        auto end = stored.find_first_of("/\\", start);
        if (end == std::string::npos) end = stored.size();
        const auto name = stored.substr(start, end - start);
        if (name == "..") throw SourceError("member " + printableName(stored) + " climbs out of the archive");
        if (!name.empty() && name != ".") path.push_back(name);
        start = end + 1;
    }
    return path;
}

class MemberFile : public pc::DriveFile {
public:
    MemberFile(std::unique_ptr<ArchiveReader> reader, std::string name, std::shared_ptr<ReadTrouble> trouble)
        : reader_(std::move(reader)),
          name_(std::move(name)),
          trouble_(std::move(trouble))
    {
    }

    std::ptrdiff_t read(char* buffer, std::size_t size) override
    {
        const auto got = reader_->read(buffer, size);
        // The reason is noted here because the caller gets no more than a negative count.
        if (got < 0) trouble_->note(name_ + ": " + reader_->error());
        return got;
    }

private:
    std::unique_ptr<ArchiveReader> reader_;
    std::string name_;
    std::shared_ptr<ReadTrouble> trouble_;
};

}  // namespace

ArchiveDrive::ArchiveDrive(std::shared_ptr<const ByteSource> bytes, std::shared_ptr<ReadTrouble> trouble)
    : bytes_(std::move(bytes)),
      trouble_(std::move(trouble))
{
    ArchiveReader reader(bytes_);
    MemberHeader header;
    std::size_t nameBytes = 0;
    // position counts every header, also those skipped below, since openMember finds a member
    // again by counting the same headers.
    for (std::size_t position = 0; reader.next(header); ++position) {
        nameBytes += header.path.size();
        if (position >= kMostMembers || nameBytes > kMostNameBytes) throw SourceError("more members than a disk holds");
        auto path = memberPath(header.path);
        // An entry for the archive's root, such as "./", names nothing that could be looked up.
        if (path.empty()) continue;
        // The header is copied, as the next pass of the loop overwrites it. Its path stays as
        // stored, for openMember to compare.
        members_.push_back({std::move(path), header, position});
    }
}

std::optional<ArchiveMember> ArchiveDrive::lookup(const pc::DosPath& path) const
{
    if (path.empty()) return std::nullopt;
    const auto same = [&](const ArchiveMember& m) { return m.path.size() == path.size() && startsWith(m.path, path); };
    // Where an archive holds a name twice, the last one counts, as when it
    // is unpacked.
    const auto found = std::find_if(members_.rbegin(), members_.rend(), same);
    if (found != members_.rend()) return *found;
    // With just DOCS/A.DOC stored, looking up DOCS finds no entry of its own, but a longer path
    // that starts with it.
    const auto inside = std::find_if(members_.begin(), members_.end(), [&](const ArchiveMember& m) {
        return m.path.size() > path.size() && startsWith(m.path, path);
    });
    if (inside == members_.end()) return std::nullopt;
    // The folder made up here is no member: its position stays 0 and its stored path empty, so it
    // must not be passed to openMember.
    ArchiveMember folder;
    folder.path = path;
    folder.header.directory = true;
    return folder;
}

std::unique_ptr<pc::DriveFile> ArchiveDrive::openMember(const ArchiveMember& member) const
{
    const auto name = printableName(pc::dosPathText(member.path));
    if (member.header.encrypted) throw SourceError(name + " is encrypted");
    auto reader = std::make_unique<ArchiveReader>(bytes_);
    MemberHeader header;
    // Runs position + 1 times: for position 2 it reads headers 0, 1 and 2, and leaves the reader
    // at the data of the last.
    for (std::size_t i = 0; i <= member.position; ++i) {
        if (!reader->next(header)) throw SourceError("the archive has changed since it was opened");
    }
    // The count alone would accept another member that has moved into this place.
    if (header.path != member.header.path) throw SourceError("the archive has changed since it was opened");
    return std::make_unique<MemberFile>(std::move(reader), name, trouble_);
}

std::optional<std::filesystem::path> ArchiveDrive::find(std::string_view path) const
{
    const auto resolved = pc::resolveDosPath(currentDirectory_, path);
    if (!resolved) return std::nullopt;
    const auto member = lookup(*resolved);
    if (!member || !member->header.regular) return std::nullopt;
    return std::filesystem::path(pc::dosPathText(member->path));
}

pc::OpenedFile ArchiveDrive::open(std::string_view path)
{
    const auto resolved = pc::resolveDosPath(currentDirectory_, path);
    const auto member = resolved ? lookup(*resolved) : std::nullopt;
    if (!member) return {nullptr, pc::FileError::NotFound};
    if (!member->header.regular) return {nullptr, pc::FileError::AccessDenied};
    try {
        return {openMember(*member), pc::FileError::None};
    } catch (const SourceError& e) {
        // The PC sees just a device error; the wording goes to the trouble record.
        trouble_->note(e.what());
        return {nullptr, pc::FileError::DeviceIo};
    }
}

}  // namespace host::drives
