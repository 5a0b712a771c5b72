#include "pc/folder_drive.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include "pc/dos_path.h"

namespace pc {

namespace {

bool isOrdinaryFile(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

class HostFile : public DriveFile {
public:
    explicit HostFile(std::FILE* file)
        : file_(file)
    {
    }
    ~HostFile() override { std::fclose(file_); }
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    std::ptrdiff_t read(char* buffer, std::size_t size) override
    {
        const auto got = std::fread(buffer, 1, size, file_);
        if (got == 0 && std::ferror(file_)) return -1;
        return static_cast<std::ptrdiff_t>(got);
    }

private:
    std::FILE* file_;
};

// The entry of `folder` whose name is `name` in any case; an exact match
// wins, then the first in the host's order of names.
std::optional<std::filesystem::path> entryIgnoringCase(const std::filesystem::path& folder, const std::string& name,
                                                       bool (*wanted)(const std::filesystem::path&))
{
    if (wanted(folder / name)) return folder / name;
    std::error_code ec;
    std::vector<std::filesystem::path> matches;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto candidate = it->path();
        if (sameDosName(candidate.filename().string(), name) && wanted(candidate)) matches.push_back(candidate);
    }
    if (matches.empty()) return std::nullopt;
    return *std::min_element(matches.begin(), matches.end());
}

bool isFolder(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

}  // namespace

std::optional<std::filesystem::path> FolderDrive::find(std::string_view path) const
{
    std::string unixName(path);
    std::replace(unixName.begin(), unixName.end(), '\\', '/');
    const auto slash = unixName.rfind('/');
    const std::string fileName = slash == std::string::npos ? unixName : unixName.substr(slash + 1);
    if (fileName.empty()) return std::nullopt;
    std::filesystem::path folder = folder_;
    if (slash != std::string::npos) {
        const std::filesystem::path part(unixName.substr(0, slash + 1));
        if (part.is_absolute()) folder = "/";
        for (const auto& name : part.relative_path()) {
            const auto step = name.string();
            if (step.empty() || step == "." || step == "..") {
                folder /= name;
            } else {
                folder = entryIgnoringCase(folder, step, isFolder).value_or(folder / name);
            }
        }
    }
    return entryIgnoringCase(folder, fileName, isOrdinaryFile);
}

OpenedFile FolderDrive::open(std::string_view path)
{
    const auto found = find(path);
    if (!found) {
        std::error_code ec;
        return {nullptr, std::filesystem::exists(folder_ / std::string(path), ec) ? FileError::AccessDenied
                                                                                  : FileError::NotFound};
    }
    errno = 0;
    std::FILE* file = std::fopen(found->c_str(), "rbe");  // e: close-on-exec
    if (!file) return {nullptr, errno == EACCES || errno == EPERM ? FileError::AccessDenied : FileError::DeviceIo};
    return {std::make_unique<HostFile>(file), FileError::None};
}

}  // namespace pc
