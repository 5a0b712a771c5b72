#include "app/module_loader.h"

#include <dlfcn.h>
#include <map>
#include <mutex>
#include <system_error>

namespace app {

namespace {

std::filesystem::path programFolder()
{
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

ModuleMissing missing(std::string_view option, const std::string& why)
{
    return ModuleMissing(std::string(option) + " needs a part of the program that cannot be opened: " + why);
}

std::filesystem::path partPath(const std::string& file)
{
    const auto folder = programFolder();
    const auto built = folder / "modules" / file;
    std::error_code error;
    if (std::filesystem::exists(built, error)) return built;
    return (folder / TAVODOC_INSTALLED_MODULES / file).lexically_normal();
}

}  // namespace

std::filesystem::path modulePath(std::string_view name) { return partPath("tavodoc-" + std::string(name) + ".so"); }

std::filesystem::path helperPath(std::string_view name) { return partPath("tavodoc-" + std::string(name)); }

void requirePart(const std::filesystem::path& part, std::string_view option)
{
    std::error_code error;
    if (!std::filesystem::exists(part, error)) throw missing(option, part.string() + " is not there");
}

void* moduleEntry(std::string_view name, const char* symbol, std::string_view option)
{
    // Opened once, and never closed: objects the module made may outlive
    // their owners' scopes, such as an exception on its way out.
    static std::mutex lock;
    static std::map<std::string, void*, std::less<>> opened;
    const std::scoped_lock held(lock);
    auto found = opened.find(name);
    if (found == opened.end()) {
        // A module binds what it calls as it opens (it is linked so); the
        // libraries under it bind as under any program, at first call.
        void* handle = ::dlopen(modulePath(name).c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (handle == nullptr) throw missing(option, ::dlerror());
        found = opened.emplace(std::string(name), handle).first;
    }
    void* entry = ::dlsym(found->second, symbol);
    if (entry == nullptr) throw missing(option, ::dlerror());
    return entry;
}

}  // namespace app
