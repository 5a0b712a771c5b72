#pragma once
// How DOS reads a path on a drive: `\` or `/` between the names, a leading
// one for the root, `.` and `..` for this directory and its parent, and
// letters of either case alike.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

using DosPath = std::vector<std::string>;  // the names from the root down

// Equal as DOS compares names: the letters a to z as A to Z.
bool sameDosName(std::string_view a, std::string_view b);
// Where `path` leads from `currentDirectory`; empty when it climbs above
// the root or names nothing.
std::optional<DosPath> resolveDosPath(const DosPath& currentDirectory, std::string_view path);
// The path as DOS writes it, without a leading `\`: "SPEL\SPEL.DOC".
std::string dosPathText(const DosPath& path);

}  // namespace pc
