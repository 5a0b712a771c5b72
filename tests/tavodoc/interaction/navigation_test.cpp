#include "tavodoc/interaction/command_loop.h"

#include <gtest/gtest.h>

#include <functional>

#include "harness/viewer_session.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::attribute;
using testing_pc::lines;
using testing_pc::ViewerSession;
namespace keys = pc::keys;

struct NavigationCase {
    const char* name;
    int documentLines;
    int startTop;
    pc::BiosKey key;
    int top;
};

void PrintTo(const NavigationCase& c, std::ostream* os) { *os << c.name; }

class Navigation : public ::testing::TestWithParam<NavigationCase> {};

// Reaches a top line with the line commands, as a reader would.
void scrollTo(ViewerSession& v, int top)
{
    v.press(keys::Home);
    while (v.context().EERSTEREGEL < top) v.press(keys::Down);
}

TEST_P(Navigation, MovesTheTopLineAndRepaints)
{
    const auto& c = GetParam();
    ViewerSession v({.files = {{"TAVO.DOC", lines(c.documentLines)}}});
    v.start();
    scrollTo(v, c.startTop);
    ASSERT_EQ(v.context().EERSTEREGEL, c.startTop);
    v.press(c.key);
    const int top = v.context().EERSTEREGEL;
    EXPECT_EQ(top, c.top);
    // The window shows lines top to top + 22, the marker after the last.
    for (int row = 2; row <= 24; ++row) {
        const int line = top + row - 2;
        const auto shown = v.text(row, 3, 12);
        if (line <= c.documentLines) {
            EXPECT_EQ(shown.substr(0, 6 + std::to_string(line).size()), "Regel " + std::to_string(line)) << row;
        } else if (line == c.documentLines + 2) {
            EXPECT_EQ(shown, "[END OF FILE");
        } else {
            EXPECT_EQ(shown, std::string(12, ' ')) << row;
        }
    }
    char counter[8];
    std::snprintf(counter, sizeof counter, "%3d", top);
    EXPECT_EQ(v.text(25, 72, 3), counter);
    EXPECT_EQ(v.attr(25, 72), attribute(0, 3));
}

INSTANTIATE_TEST_SUITE_P(Commands, Navigation,
                         ::testing::Values(NavigationCase{"DownFromTheStart", 100, 1, keys::Down, 2},
                                           NavigationCase{"EnterIsDown", 100, 1, keys::Enter, 2},
                                           NavigationCase{"UpAtTheStart", 100, 1, keys::Up, 1},
                                           NavigationCase{"UpInTheMiddle", 100, 50, keys::Up, 49},
                                           NavigationCase{"DownOntoTheMarker", 100, 101, keys::Down, 102},
                                           NavigationCase{"DownPastTheMarker", 100, 102, keys::Down, 102},
                                           NavigationCase{"PgDnFromTheStart", 100, 1, keys::PgDn, 23},
                                           NavigationCase{"PgDnStopsAtTheLastPage", 100, 70, keys::PgDn, 80},
                                           NavigationCase{"PgDnBringsTheMarkerBack", 100, 102, keys::PgDn, 80},
                                           NavigationCase{"PgUpFromFive", 100, 5, keys::PgUp, 1},
                                           NavigationCase{"PgUpInTheMiddle", 100, 60, keys::PgUp, 38},
                                           NavigationCase{"HomeAtTheStart", 100, 1, keys::Home, 1},
                                           NavigationCase{"HomeFromTheEnd", 100, 90, keys::Home, 1},
                                           NavigationCase{"End", 100, 1, keys::End, 80},
                                           NavigationCase{"EndOfAShortDocument", 10, 1, keys::End, 1},
                                           NavigationCase{"PgDnInAShortDocument", 10, 1, keys::PgDn, 1},
                                           NavigationCase{"LeftDoesNothing", 100, 10, keys::Left, 10},
                                           NavigationCase{"OtherKeysDoNothing", 100, 10, keys::character('x'), 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Navigation, LineStepScrollsAndPaintsOneRow)
{
    ViewerSession v({.files = {{"TAVO.DOC", "\x1B[44mblauw\r\n" + lines(40)}}});
    v.start();
    v.machine().clearLogs();
    v.press(keys::Down);
    int scrolls = 0;
    for (const auto& call : v.machine().interruptLog()) {
        if (call.number == 0x10 && call.before[pc::Reg::Ax] == 0x0601) {
            ++scrolls;
            EXPECT_EQ(call.before[pc::Reg::Bx], 0x0700);
            EXPECT_EQ(call.before[pc::Reg::Cx], 0x0101);
            EXPECT_EQ(call.before[pc::Reg::Dx], 0x174E);
        }
    }
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(v.text(24, 3, 8), "Regel 23");
    // The uncovered row starts in grey on black, unlike a full repaint.
    EXPECT_EQ(v.attr(24, 3), attribute(7, 0));
}

TEST(Navigation, TopLineThousandIsWrittenWithAPercentSign)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(1200)}}});
    v.start();
    v.press(keys::Enter);  // the cut-off message
    v.press(keys::End);
    EXPECT_EQ(v.context().EERSTEREGEL, 978);
    for (int i = 0; i < 22; ++i) v.press(keys::Down);
    EXPECT_EQ(v.context().EERSTEREGEL, 1000);
    EXPECT_EQ(v.text(25, 72, 5), "%1000");
    EXPECT_EQ(v.text(2, 3, 13), "[END OF FILE]");
    v.press(keys::Down);
    EXPECT_EQ(v.context().EERSTEREGEL, 1000);
    v.press(keys::Up);
    EXPECT_EQ(v.text(25, 72, 5), "99900");  // the shorter number leaves the rest standing
}

struct LeaveCase {
    const char* name;
    pc::BiosKey answer;
    bool leaves;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class Leaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(Leaving, OnlyJLeaves)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    v.press(keys::PgDn);
    v.press(keys::Esc);
    v.press(GetParam().answer);
    EXPECT_EQ(v.ended(), GetParam().leaves);
    if (!GetParam().leaves) {
        EXPECT_EQ(v.context().EERSTEREGEL, 23);
        EXPECT_FALSE(v.machine().keyboard().peek());
        EXPECT_EQ(v.machine().userEventTrap().state(), pc::TrapState::On);
        v.press(keys::Down);
        EXPECT_EQ(v.context().EERSTEREGEL, 24);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, Leaving,
                         ::testing::Values(LeaveCase{"UpperJ", keys::character('J'), true},
                                           LeaveCase{"LowerJ", keys::character('j'), true},
                                           LeaveCase{"N", keys::character('n'), false},
                                           LeaveCase{"ArrowIsConsumed", keys::Down, false},
                                           LeaveCase{"Esc", keys::Esc, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Leaving, MouseMovementDoesNotAnswer)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    v.press(keys::Esc);
    v.moveMouse(0, 64);
    EXPECT_EQ(v.text(12, 21, 38), "Wilt U echt terug naar de KEP Desktop?");
    v.press(keys::character('j'));
    EXPECT_TRUE(v.ended());
}

TEST(Navigation, MouseMovesLikeTheArrows)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    v.moveMouse(0, 16);
    EXPECT_EQ(v.context().EERSTEREGEL, 2);
    v.moveMouse(0, 16);  // the same step again is swallowed once
    EXPECT_EQ(v.context().EERSTEREGEL, 2);
    v.moveMouse(0, 16);
    EXPECT_EQ(v.context().EERSTEREGEL, 3);
    v.moveMouse(0, -16);
    EXPECT_EQ(v.context().EERSTEREGEL, 2);
    v.moveMouse(40, 0);
    EXPECT_EQ(v.context().EERSTEREGEL, 2);
}

}  // namespace
