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

}  // namespace

std::filesystem::path modulePath(std::string_view name)
{
    const std::string file = "tavodoc-" + std::string(name) + ".so";
    const auto folder = programFolder();
    const auto built = folder / "modules" / file;
    std::error_code error;
    if (std::filesystem::exists(built, error)) return built;
    return (folder / TAVODOC_INSTALLED_MODULES / file).lexically_normal();
}

void requireModule(std::string_view name, std::string_view option)
{
    const auto path = modulePath(name);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) throw missing(option, path.string() + " is not there");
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
        void* handle = ::dlopen(modulePath(name).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) throw missing(option, ::dlerror());
        found = opened.emplace(std::string(name), handle).first;
    }
    void* entry = ::dlsym(found->second, symbol);
    if (entry == nullptr) throw missing(option, ::dlerror());
    return entry;
}

}  // namespace app
