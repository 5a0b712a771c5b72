#pragma once
// An archive (or CD image) as the PC's drive, read-only, at a current
// directory of its own. Opening it reads every member's header once and
// keeps their names; a file the PC opens is read afresh from the archive,
// only as far as the PC reads it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/archives/archive_reader.h"
#include "host/drives/read_trouble.h"
#include "pc/dos_path.h"
#include "pc/drive.h"

namespace host::drives {

struct ArchiveMember {
    pc::DosPath path;
    MemberHeader header;
    std::size_t position = 0;  // how many members come before it
};

class ArchiveDrive : public pc::Drive {
public:
    // Throws SourceError for an archive that cannot be read through, or
    // one with a member whose path is absolute or climbs out with "..".
    ArchiveDrive(std::shared_ptr<const ByteSource> bytes, std::shared_ptr<ReadTrouble> trouble);

    std::optional<std::filesystem::path> find(std::string_view path) const override;
    pc::OpenedFile open(std::string_view path) override;

    void changeDirectory(pc::DosPath directory) { currentDirectory_ = std::move(directory); }
    // The member a path from the root names: a file or a folder, also a
    // folder only its members' paths imply.
    std::optional<ArchiveMember> lookup(const pc::DosPath& path) const;
    const std::vector<ArchiveMember>& members() const { return members_; }
    // Reads the member's data from its start; throws SourceError.
    std::unique_ptr<pc::DriveFile> openMember(const ArchiveMember& member) const;

private:
    std::shared_ptr<const ByteSource> bytes_;
    std::shared_ptr<ReadTrouble> trouble_;
    std::vector<ArchiveMember> members_;
    pc::DosPath currentDirectory_;
};

}  // namespace host::drives
