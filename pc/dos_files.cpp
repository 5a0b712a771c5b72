#include "pc/dos_files.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

namespace pc {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

bool isOrdinaryFile(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::optional<std::filesystem::path> DosFiles::find(std::string_view name) const
{
    std::string unixName(name);
    std::replace(unixName.begin(), unixName.end(), '\\', '/');
    const auto slash = unixName.rfind('/');
    const std::string fileName = slash == std::string::npos ? unixName : unixName.substr(slash + 1);
    const std::filesystem::path folder =
        slash == std::string::npos ? directory_ : directory_ / std::filesystem::path(unixName.substr(0, slash + 1));
    if (fileName.empty()) return std::nullopt;

    if (isOrdinaryFile(folder / fileName)) return folder / fileName;

    std::error_code ec;
    std::vector<std::filesystem::path> matches;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto candidate = it->path();
        if (sameNameIgnoringCase(candidate.filename().string(), fileName) && isOrdinaryFile(candidate)) {
            matches.push_back(candidate);
        }
    }
    if (matches.empty()) return std::nullopt;
    return *std::min_element(matches.begin(), matches.end());
}

FileError DosFiles::open(int number, std::string_view name)
{
    if (isOpen(number)) return FileError::AlreadyOpen;
    const auto path = find(name);
    if (!path) {
        std::error_code ec;
        return std::filesystem::exists(directory_ / std::string(name), ec) ? FileError::AccessDenied
                                                                           : FileError::NotFound;
    }
    errno = 0;
    auto file = TextFile::open(*path);
    if (!file) return errno == EACCES || errno == EPERM ? FileError::AccessDenied : FileError::DeviceIo;
    files_[number] = std::move(file);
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
