#include "layers/include_rules.h"

#include <algorithm>
#include <fnmatch.h>
#include <fstream>
#include <set>

#include "layers/header_names.h"

namespace testing_layers {

namespace {

namespace fs = std::filesystem;

bool within(const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// The layer whose folder holds the path, the innermost if several do.
const Layer* ownerOf(const Manifest& manifest, const std::string& path)
{
    const Layer* owner = nullptr;
    for (const auto& layer : manifest.layers) {
        if (within(path, layer.folder) && (!owner || layer.folder.size() > owner->folder.size())) owner = &layer;
    }
    return owner;
}

const Library* libraryOf(const Manifest& manifest, const std::string& header)
{
    for (const auto& library : manifest.libraries) {
        for (const auto& pattern : library.patterns) {
            if (fnmatch(pattern.c_str(), header.c_str(), 0) == 0) return &library;
        }
    }
    return nullptr;
}

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::ranges::find(names, name) != names.end();
}

std::string listed(const std::vector<std::string>& names)
{
    if (names.empty()) return "none";
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

std::optional<std::string> ruleOfLayers(const Layer& layer, const Layer& owner, const Include& include)
{
    if (&owner == &layer || contains(layer.layers, owner.name)) return std::nullopt;
    return written(include) + " is a header of layer " + owner.name + ", which layer " + layer.name +
           " does not name (it names " + listed(layer.layers) + ")";
}

std::optional<std::string> ruleOfTheHost(const Manifest& manifest, const Layer& layer, const Include& include)
{
    if (const auto* library = libraryOf(manifest, include.header)) {
        if (contains(layer.libraries, library->name)) return std::nullopt;
        return written(include) + " is a header of " + library->name + ", which layer " + layer.name + " does not link";
    }
    if (isSystemHeader(include.header)) return std::nullopt;
    return written(include) + " is no standard C++ or system header, nor one of the libraries layer " + layer.name +
           " links (" + listed(layer.libraries) + ")";
}

bool isSource(const fs::path& file)
{
    static const std::set<std::string> extensions{".c", ".cc", ".cpp", ".h", ".hpp", ".inc"};
    return extensions.contains(file.extension().string());
}

void addBreaches(const Manifest& manifest, const Layer& layer, const fs::path& file, const std::string& name,
                 std::vector<std::string>& found)
{
    std::ifstream in(file);
    for (const auto& include : includesOf(in)) {
        if (const auto rule = ruleBroken(manifest, layer, include)) {
            found.push_back(name + ":" + std::to_string(include.line) + ": " + *rule);
        }
    }
}

}  // namespace

std::optional<std::string> ruleBroken(const Manifest& manifest, const Layer& layer, const Include& include)
{
    if (include.form == Include::Form::Other) {
        return written(include) + " names no header in quotes or angle brackets, so what it includes cannot be checked";
    }
    if (const auto* owner = ownerOf(manifest, include.header)) return ruleOfLayers(layer, *owner, include);
    if (include.form == Include::Form::Quoted) {
        return written(include) + " is in no layer's folder: a layer's header is included by its path from the top";
    }
    if (isStandardCppHeader(include.header)) return std::nullopt;
    if (layer.guarded) {
        return written(include) + " is no standard C++ header, and layer " + layer.name +
               " is guarded: it includes only the standard C++ library and its layers' headers";
    }
    return ruleOfTheHost(manifest, layer, include);
}

std::vector<std::string> breaches(const Manifest& manifest, const fs::path& top)
{
    std::vector<std::string> found;
    for (const auto& layer : manifest.layers) {
        if (!fs::is_directory(top / layer.folder)) {
            found.push_back(layer.folder + ": the folder of layer " + layer.name + " is not there");
            continue;
        }
        std::set<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(top / layer.folder)) {
            if (entry.is_regular_file() && isSource(entry.path())) files.insert(entry.path());
        }
        for (const auto& file : files) {
            const auto name = fs::relative(file, top).generic_string();
            if (ownerOf(manifest, name) == &layer) addBreaches(manifest, layer, file, name, found);
        }
    }
    return found;
}

}  // namespace testing_layers
