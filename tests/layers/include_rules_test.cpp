#include "layers/include_rules.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace testing_layers;

std::string lines(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const auto& text : texts) joined += text + "\n";
    return joined;
}

// The fixture tree's layers, as the build would write them.
Manifest fixtureManifest()
{
    std::istringstream in(R"(library PkgConfig::SDL2 SDL.h SDL_*.h SDL2/*
library PkgConfig::ZLIB zlib.h zconf.h
layer core core
  guarded
layer kit kit
  guarded
  layers core
layer display host/display
  layers core
  libraries PkgConfig::SDL2
layer fonts host/display/fonts
  libraries PkgConfig::ZLIB
layer app app
  layers display
layer gone host/gone
)");
    return readManifest(in);
}

TEST(IncludeRules, NameTheFileTheLineAndTheRuleOfEveryBreach)
{
    const std::vector<std::string> expected{
        "core/library_header.cpp:2: <SDL2/SDL.h> is no standard C++ header, and layer core is guarded: it includes "
        "only the standard C++ library and its layers' headers",
        "core/posix_header.cpp:3: <unistd.h> is no standard C++ header, and layer core is guarded: it includes only "
        "the standard C++ library and its layers' headers",
        "kit/desktop.cpp:5: \"host/display/display.h\" is a header of layer display, which layer kit does not name (it "
        "names core)",
        "kit/desktop.cpp:6: <host/display/display.h> is a header of layer display, which layer kit does not name (it "
        "names core)",
        "host/display/macro_header.cpp:2: DISPLAY_HEADER names no header in quotes or angle brackets, so what it "
        "includes cannot be checked",
        "host/display/near_header.cpp:2: \"display.h\" is in no layer's folder: a layer's header is included by its "
        "path from the top",
        "host/display/unknown_library.cpp:2: <gtk/gtk.h> is no standard C++ or system header, nor one of the "
        "libraries layer display links (PkgConfig::SDL2)",
        "host/display/unlinked_library.cpp:2: <zlib.h> is a header of PkgConfig::ZLIB, which layer display does not "
        "link",
        "app/main.cpp:2: \"core/machine.h\" is a header of layer core, which layer app does not name (it names "
        "display)",
        "host/gone: the folder of layer gone is not there",
    };
    EXPECT_EQ(lines(breaches(fixtureManifest(), TAVODOC_LAYERS_FIXTURE)), lines(expected));
}

TEST(IncludeRules, EveryFileOfEveryLayerKeepsToThem)
{
    const auto manifest = readManifest(TAVODOC_LAYER_MANIFEST);
    ASSERT_FALSE(manifest.layers.empty());
    const auto found = breaches(manifest, TAVODOC_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << lines(found);
}

}  // namespace
