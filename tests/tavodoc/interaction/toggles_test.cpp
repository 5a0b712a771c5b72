#include "tavodoc/interaction/toggles.h"

#include <gtest/gtest.h>

#include "harness/viewer_session.h"
#include "pc/bios_keys.h"

namespace {

using pc::Adapter;
using testing_pc::lines;
using testing_pc::ViewerSession;
namespace keys = pc::keys;

struct RowsCase {
    Adapter adapter;
    int most;
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << pc::adapterName(c.adapter); }

class RowsToggle : public ::testing::TestWithParam<RowsCase> {};

TEST_P(RowsToggle, SwitchesBetweenTwentyFiveAndTheAdaptersMost)
{
    const int most = GetParam().most;
    ViewerSession v({.adapter = GetParam().adapter, .files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    EXPECT_EQ(tavodoc::MAXREGELS(v.context()), most);
    v.press(keys::PgDn);
    for (int round = 0; round < 2; ++round) {
        v.takeTones();
        v.press(keys::character('r'));
        EXPECT_EQ(v.context().REGELS, most);
        EXPECT_EQ(v.machine().video().rows(), most);
        const auto tones = v.takeTones();
        ASSERT_EQ(tones.size(), 6u);
        EXPECT_DOUBLE_EQ(tones.front().frequency, 500);  // rising
        EXPECT_EQ(v.context().EERSTEREGEL, 23);
        EXPECT_EQ(v.text(2, 3, 8), "Regel 23");
        EXPECT_EQ(v.text(most - 1, 3, 8), "Regel " + std::to_string(23 + most - 3).substr(0, 2));
        EXPECT_EQ(v.text(most, 3, 10), "Toetsen: <");
        EXPECT_EQ(v.text(most, 72, 7), " 23/101");

        v.press(keys::character('R'));
        EXPECT_EQ(v.context().REGELS, 25);
        EXPECT_EQ(v.machine().video().rows(), 25);
        if (most != 25) {
            EXPECT_DOUBLE_EQ(v.takeTones().front().frequency, 1500);  // falling
        }
        EXPECT_EQ(v.text(2, 3, 8), "Regel 23");
        EXPECT_EQ(v.text(25, 72, 7), " 23/101");
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, RowsToggle,
                         ::testing::Values(RowsCase{Adapter::Cga, 25}, RowsCase{Adapter::Mda, 25},
                                           RowsCase{Adapter::Hercules, 25}, RowsCase{Adapter::Ega, 43},
                                           RowsCase{Adapter::EgaMono, 43}, RowsCase{Adapter::Vga, 50},
                                           RowsCase{Adapter::VgaMono, 43}, RowsCase{Adapter::Mcga, 50}),
                         [](const auto& info) {
                             std::string name(pc::adapterName(info.param.adapter));
                             std::erase(name, '-');
                             return name;
                         });

TEST(RowsToggle, MarkerNearTheBottomLeavesEmptyRowsBelowIt)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    v.press(keys::End);
    v.press(keys::character('r'));
    EXPECT_EQ(v.context().EERSTEREGEL, 80);
    EXPECT_EQ(v.text(24, 3, 13), "[END OF FILE]");
    for (int row = 25; row <= 49; ++row) EXPECT_EQ(v.text(row, 3, 75), std::string(75, ' ')) << row;
    v.press(keys::character('r'));
    EXPECT_EQ(v.text(2, 3, 8), "Regel 80");
}

TEST(SoundToggle, SaysWhatTheSoundIsNow)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    v.takeTones();
    v.press(keys::character('g'));
    EXPECT_EQ(v.context().GELUID, kepdorv::NO);
    EXPECT_EQ(v.text(12, 30, 21), "Het geluid is nu uit.");
    EXPECT_EQ(v.text(13, 31, 18), "Druk op een toets.");
    EXPECT_TRUE(v.takeTones().empty());  // off before the box opens
    v.press(keys::Enter);
    EXPECT_FALSE(v.machine().keyboard().peek());
    v.press(keys::character('G'));
    EXPECT_EQ(v.context().GELUID, kepdorv::YES);
    EXPECT_EQ(v.text(12, 30, 21), "Het geluid is nu aan.");
    EXPECT_EQ(v.takeTones().size(), 6u);  // on again before the box opens
    v.press(keys::Enter);
    EXPECT_EQ(v.takeTones().size(), 6u);
}

}  // namespace
