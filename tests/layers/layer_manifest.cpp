#include "layers/layer_manifest.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace testing_layers {

namespace {

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

}  // namespace

Manifest readManifest(std::istream& in)
{
    Manifest manifest;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        auto fields = words(line);
        if (fields.empty() || fields.front().starts_with('#')) continue;
        const auto keyword = fields.front();
        fields.erase(fields.begin());
        auto* layer = manifest.layers.empty() ? nullptr : &manifest.layers.back();
        if (keyword == "library" && !fields.empty()) {
            manifest.libraries.push_back({fields.front(), {fields.begin() + 1, fields.end()}});
        } else if (keyword == "layer" && fields.size() == 2) {
            manifest.layers.push_back({fields[0], fields[1], false, {}, {}});
        } else if (keyword == "guarded" && layer && fields.empty()) {
            layer->guarded = true;
        } else if (keyword == "layers" && layer) {
            layer->layers.insert(layer->layers.end(), fields.begin(), fields.end());
        } else if (keyword == "libraries" && layer) {
            layer->libraries.insert(layer->libraries.end(), fields.begin(), fields.end());
        } else {
            throw std::runtime_error("layer manifest, line " + std::to_string(number) + ": cannot read '" + line + "'");
        }
    }
    return manifest;
}

Manifest readManifest(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open the layer manifest " + file.string());
    return readManifest(in);
}

}  // namespace testing_layers
