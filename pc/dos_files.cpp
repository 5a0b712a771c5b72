#include "pc/dos_files.h"

#include "pc/folder_drive.h"

namespace pc {

DosFiles::DosFiles(std::filesystem::path currentDirectory)
    : drive_(std::make_shared<FolderDrive>(std::move(currentDirectory)))
{
}

FileError DosFiles::open(int number, std::string_view name)
{
    if (isOpen(number)) return FileError::AlreadyOpen;
    auto opened = drive_->open(name);
    if (!opened.file) return opened.error == FileError::None ? FileError::DeviceIo : opened.error;
    files_[number] = std::make_unique<TextFile>(std::move(opened.file));
    return FileError::None;
}

bool DosFiles::eof(int number)
{
    const auto it = files_.find(number);
    return it == files_.end() || it->second->atEnd();
}

FileError DosFiles::readLine(int number, std::string& line, std::size_t maxLength,
                             const std::function<void()>& onTheWay)
{
    const auto it = files_.find(number);
    if (it == files_.end()) return FileError::NotOpen;
    switch (it->second->readLine(line, maxLength, onTheWay)) {
    case ReadResult::Ok: return FileError::None;
    case ReadResult::PastEnd: return FileError::PastEnd;
    case ReadResult::Error: return FileError::DeviceIo;
    }
    return FileError::DeviceIo;
}

}  // namespace pc
