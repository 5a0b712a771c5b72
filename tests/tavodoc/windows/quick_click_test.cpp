// A click whose press and release arrive together, as a touchpad tap or an
// automated click gives them, closes a window just as a key does.

#include <gtest/gtest.h>

#include <functional>

#include "harness/viewer_session.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::lines;
using testing_pc::ViewerSession;
namespace keys = pc::keys;

// Pairs a window's name, which becomes the test's suffix, with the key press that brings that
// window up in a session.
struct ClickCase {
    const char* name;
    std::function<void(ViewerSession&)> open;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class QuickClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(QuickClick, ClosesTheWindowAsAKeyDoes)
{
    const auto& c = GetParam();
    const std::vector<std::pair<std::string, std::string>> files{{"TAVO.DOC", lines(100)}, {"TAVO.INH", "Inhoud\r\n"}};
    ViewerSession keyed({.files = files}), clicked({.files = files});
    for (auto* v : {&keyed, &clicked}) {
        v->start();
        c.open(*v);
    }
    // Both sessions have had the same input so far, so this one picture of the open window serves
    // for both.
    const auto open = clicked.shot();
    keyed.press(keys::Enter);
    clicked.click();
    // Without this check, two windows that both stayed open would also compare equal below.
    ASSERT_NE(keyed.shot(), open);
    EXPECT_EQ(clicked.shot(), keyed.shot());
}

INSTANTIATE_TEST_SUITE_P(Windows, QuickClick,
                         ::testing::Values(ClickCase{"Help", [](ViewerSession& v) { v.press(keys::F1); }},
                                           ClickCase{"Contents",
                                                     [](ViewerSession& v) { v.press(keys::character('i')); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
