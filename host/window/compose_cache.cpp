/*
 * Makes a private cache folder level by level and names it in XCOMPOSECACHE, giving up with
 * nothing at the first condition that fails. The variable is set in this process's environment, so
 * the call has to come before an input method opens.
 */
#include "host/window/compose_cache.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace host::window {

namespace {

const char* absolute(const char* name)
{
    const char* value = std::getenv(name);
    // An empty or relative value counts as unset.
    return value && *value == '/' ? value : nullptr;
}

// A folder of this user's that only they can write to, made if missing.
bool ownFolder(const std::filesystem::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat status {};
    // lstat does not follow links, so a symbolic link in the folder's place is turned down. Mode
    // 0755 passes, 0775 does not.
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & 022) == 0;
}

}  // namespace

std::optional<std::filesystem::path> offerComposeCache()
{
    const char* home = absolute("HOME");
    if (::geteuid() == 0 || std::getenv("XCOMPOSECACHE") || !home) return std::nullopt;
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::path(home) / ".compose-cache", error)) return std::nullopt;
    const char* cache = absolute("XDG_CACHE_HOME");
    const std::filesystem::path base = cache ? cache : std::filesystem::path(home) / ".cache";
    if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    const auto folder = base / "tavodoc" / "compose";
    // The parent goes first: mkdir makes one level only.
    if (!ownFolder(folder.parent_path()) || !ownFolder(folder)) return std::nullopt;
    if (::setenv("XCOMPOSECACHE", folder.c_str(), 0) != 0) return std::nullopt;
    return folder;
}

}  // namespace host::window
