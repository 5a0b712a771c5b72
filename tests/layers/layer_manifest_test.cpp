#include "layers/layer_manifest.h"

#include <sstream>
#include <stdexcept>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace testing_layers;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(LayerManifest, HoldsEachLayerWithWhatItNamesAndEachLibrarysHeaders)
{
    std::istringstream in(R"(# written by the build
library Cups::Cups cups/*
library Threads::Threads
layer pc pc
  guarded
layer cups host/cups
  layers pc
  libraries Cups::Cups Threads::Threads
)");
    const auto manifest = readManifest(in);
    ASSERT_EQ(manifest.libraries.size(), 2u);
    EXPECT_EQ(manifest.libraries[0].name, "Cups::Cups");
    EXPECT_THAT(manifest.libraries[0].patterns, ElementsAre("cups/*"));
    EXPECT_TRUE(manifest.libraries[1].patterns.empty());
    ASSERT_EQ(manifest.layers.size(), 2u);
    EXPECT_EQ(manifest.layers[0].name, "pc");
    EXPECT_TRUE(manifest.layers[0].guarded);
    EXPECT_TRUE(manifest.layers[0].layers.empty());
    EXPECT_EQ(manifest.layers[1].folder, "host/cups");
    EXPECT_FALSE(manifest.layers[1].guarded);
    EXPECT_THAT(manifest.layers[1].layers, ElementsAre("pc"));
    EXPECT_THAT(manifest.layers[1].libraries, ElementsAre("Cups::Cups", "Threads::Threads"));
}

TEST(LayerManifest, RefusesALineItCannotReadNamingIt)
{
    const std::pair<const char*, const char*> cases[]{
        {"guarded\n", "line 1"},
        {"layer pc pc\nlayer cups\n", "line 2"},
        {"layer pc pc\n  guarded yes\n", "line 2"},
        {"layer pc pc\n  sources pc.cpp\n", "line 2"},
        {"library\n", "line 1"},
    };
    for (const auto& [text, line] : cases) {
        std::istringstream in(text);
        EXPECT_THAT([&] { readManifest(in); }, ThrowsMessage<std::runtime_error>(HasSubstr(line))) << text;
    }
}

}  // namespace
