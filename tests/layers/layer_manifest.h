#pragma once
// The layer manifest the build writes at configure time: each layer with
// its folder, whether it is guarded, the layers and host libraries it
// names, and the header patterns of every host library a layer may name.

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace testing_layers {

struct Library {
    std::string name;
    std::vector<std::string> patterns;  // shell patterns of its headers' names
};

struct Layer {
    std::string name;
    std::string folder;  // from the top of the tree
    bool guarded = false;
    std::vector<std::string> layers;
    std::vector<std::string> libraries;
};

struct Manifest {
    std::vector<Layer> layers;
    std::vector<Library> libraries;
};

// Throws std::runtime_error naming the line it cannot read.
Manifest readManifest(std::istream& in);
Manifest readManifest(const std::filesystem::path& file);

}  // namespace testing_layers
