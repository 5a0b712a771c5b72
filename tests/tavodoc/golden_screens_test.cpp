// Whole screens of the viewer with the sample document, as a reader sees
// them, against golden files reviewed by eye once.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "harness/screen_shot.h"
#include "harness/viewer_session.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::ViewerSession;
namespace keys = pc::keys;

std::string sample(const char* name)
{
    std::ifstream in(std::string(TAVODOC_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct GoldenCase {
    const char* name;
    std::vector<pc::BiosKey> keys;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class GoldenScreen : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenScreen, LooksAsReviewed)
{
    ViewerSession v({.files = {{"TAVO.DOC", sample("TAVO.DOC")}, {"TAVO.INH", sample("TAVO.INH")}}});
    v.start();
    for (const auto key : GetParam().keys) v.press(key);
    EXPECT_TRUE(testing_pc::matchesGolden(v.shot(), GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Sample, GoldenScreen,
                         ::testing::Values(GoldenCase{"start_up", {}}, GoldenCase{"help", {keys::F1}},
                                           GoldenCase{"quit_question", {keys::Esc}},
                                           GoldenCase{"fifty_rows", {keys::character('r')}},
                                           GoldenCase{"contents", {keys::character('i')}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
