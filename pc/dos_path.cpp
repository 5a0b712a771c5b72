#include "pc/dos_path.h"

#include <algorithm>

namespace pc {

namespace {
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool isSeparator(char c) { return c == '\\' || c == '/'; }
}  // namespace

bool sameDosName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

std::optional<DosPath> resolveDosPath(const DosPath& currentDirectory, std::string_view path)
{
    if (path.empty()) return std::nullopt;
    DosPath resolved = isSeparator(path.front()) ? DosPath{} : currentDirectory;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = start;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        const auto name = path.substr(start, end - start);
        if (name == "..") {
            if (resolved.empty()) return std::nullopt;
            resolved.pop_back();
        } else if (!name.empty() && name != ".") {
            resolved.emplace_back(name);
        }
        start = end + 1;
    }
    if (resolved.empty()) return std::nullopt;
    return resolved;
}

std::string dosPathText(const DosPath& path)
{
    std::string text;
    for (const auto& name : path) {
        if (!text.empty()) text += '\\';
        text += name;
    }
    return text;
}

}  // namespace pc
