#pragma once
// A FAT volume as the PC's drive, read-only, at a current directory of its
// own. What the volume turns out to hold wrongly while the PC reads is
// noted in the run's ReadTrouble; the PC sees a drive that cannot read.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/drives/fat_volume.h"
#include "host/drives/read_trouble.h"
#include "pc/dos_path.h"
#include "pc/drive.h"

namespace host::drives {

class FatDrive : public pc::Drive {
public:
    FatDrive(std::shared_ptr<const FatVolume> volume, pc::DosPath currentDirectory,
             std::shared_ptr<ReadTrouble> trouble);

    std::optional<std::filesystem::path> find(std::string_view path) const override;
    pc::OpenedFile open(std::string_view path) override;

    // The entry a path from the root leads to; throws SourceError. Puts
    // the names on the way in `spelled`, as the volume spells them.
    std::optional<FatEntry> lookup(const pc::DosPath& path, pc::DosPath* spelled = nullptr) const;
    // Every ordinary file whose name ends in `extension`, in every folder,
    // as paths from the root; throws SourceError for a directory cycle.
    std::vector<pc::DosPath> filesEndingIn(std::string_view extension) const;
    const FatVolume& volume() const { return *volume_; }

private:
    // `where` gets the path as the volume spells it; `failed` is set when
    // the volume could not be read on the way.
    std::optional<FatEntry> lookupHere(std::string_view path, pc::DosPath& where, bool& failed) const;

    std::shared_ptr<const FatVolume> volume_;
    pc::DosPath currentDirectory_;
    std::shared_ptr<ReadTrouble> trouble_;
};

}  // namespace host::drives
