#pragma once
// The DOS file services the program uses: the directory search for an
// ordinary file and sequential text files opened by file number, on the
// PC's drive.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pc/drive.h"
#include "pc/text_file.h"

namespace pc {

class DosFiles {
public:
    explicit DosFiles(std::shared_ptr<Drive> drive)
        : drive_(std::move(drive))
    {
    }
    // A folder of the host as the drive.
    explicit DosFiles(std::filesystem::path currentDirectory);

    // Finds an ordinary file by its name, which may hold a relative
    // directory part. Case does not count, as under DOS.
    std::optional<std::filesystem::path> find(std::string_view name) const { return drive_->find(name); }

    FileError open(int number, std::string_view name);
    // A file that is not open counts as at its end.
    bool eof(int number);
    // `onTheWay` is called now and then while a very long line is read.
    FileError readLine(int number, std::string& line, std::size_t maxLength,
                       const std::function<void()>& onTheWay = {});
    void close(int number) { files_.erase(number); }
    void closeAll() { files_.clear(); }
    bool isOpen(int number) const { return files_.count(number) != 0; }

private:
    std::shared_ptr<Drive> drive_;
    std::map<int, std::unique_ptr<TextFile>> files_;
};

}  // namespace pc
