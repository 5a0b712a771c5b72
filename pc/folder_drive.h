#pragma once
// A folder of the host as the PC's drive, its current directory: names are
// looked up there, a directory part taken from it as the host takes it.

#include <filesystem>

#include "pc/drive.h"

namespace pc {

class FolderDrive : public Drive {
public:
    explicit FolderDrive(std::filesystem::path folder)
        : folder_(std::move(folder))
    {
    }

    // Case does not count, as under DOS; an exact match wins.
    std::optional<std::filesystem::path> find(std::string_view path) const override;
    OpenedFile open(std::string_view path) override;

private:
    std::filesystem::path folder_;
};

}  // namespace pc
