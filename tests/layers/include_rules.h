#pragma once
// The include rules of the layers. Every file of a layer includes only
// - the headers of its own layer and of the layers it names,
// - the standard C++ library,
// - unless the layer is guarded: the system's C and POSIX headers, and
//   the headers of the host libraries it links.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "layers/include_lines.h"
#include "layers/layer_manifest.h"

namespace testing_layers {

// The rule the include breaks in a file of the layer, said as a reader
// would fix it; nothing when the include keeps to the rules.
std::optional<std::string> ruleBroken(const Manifest& manifest, const Layer& layer, const Include& include);

// Every breach in the sources of every layer's folder under top, as
// "file:line: rule broken" with the file from the top: layer by layer as
// the manifest lists them, each layer's files in the order of their names.
// A file in the folder of a layer within another layer's folder is that
// inner layer's.
std::vector<std::string> breaches(const Manifest& manifest, const std::filesystem::path& top);

}  // namespace testing_layers
