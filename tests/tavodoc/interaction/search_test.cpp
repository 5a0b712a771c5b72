#include "tavodoc/interaction/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "harness/viewer_session.h"
#include "pc/bios_keys.h"
#include "pc/speaker.h"

namespace {

using testing_pc::attribute;
using testing_pc::lines;
using testing_pc::ViewerSession;
namespace keys = pc::keys;

std::string document(std::initializer_list<std::string> text)
{
    std::string out;
    for (const auto& line : text) out += line + "\r\n";
    return out;
}

const std::string kDocument = document({
    "De eerste regel",             // 1
    "Het Bord heeft velden",       // 2
    "een toren en een TOREN",      // 3
    "niets",                       // 4
    "ab\x1B[1mcd",                 // 5
    "de laatste regel met toren",  // 6
});

void search(ViewerSession& v, std::string_view term)
{
    v.press(keys::character('z'));
    v.type(term);
    v.press(keys::Enter);
}

struct SearchCase {
    const char* name;
    int startTop;
    const char* term;
    int foundTop;  // 0: not found
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class Searching : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Searching, FindsTheNextLineFromTheOneAfterTheTopLine)
{
    const auto& c = GetParam();
    ViewerSession v({.files = {{"TAVO.DOC", kDocument}}});
    v.start();
    while (v.context().EERSTEREGEL < c.startTop) v.press(keys::Down);
    search(v, c.term);
    if (c.foundTop == 0) {
        std::string upper = c.term;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const std::string message = "`" + upper + "' niet gevonden...";
        EXPECT_EQ(v.text(12, 40 - static_cast<int>(message.size()) / 2, static_cast<int>(message.size())), message);
        EXPECT_EQ(v.text(13, 31, 18), "Druk op een toets.");
        v.press(keys::Enter);
        EXPECT_EQ(v.context().EERSTEREGEL, c.startTop);
    } else {
        EXPECT_EQ(v.context().EERSTEREGEL, c.foundTop);
        char counter[8];
        std::snprintf(counter, sizeof counter, "%3d", c.foundTop);
        EXPECT_EQ(v.text(25, 72, 3), counter);
    }
    EXPECT_FALSE(v.machine().keyboard().peek());
    EXPECT_EQ(v.text(1, 28, 25), "Uitleg voor het spel TAVO");
    EXPECT_EQ(v.attr(1, 2), attribute(0, 3));
}

INSTANTIATE_TEST_SUITE_P(Terms, Searching,
                         ::testing::Values(SearchCase{"LowerCaseTermInAMixedCaseLine", 1, "bord", 2},
                                           SearchCase{"OnlyInTheTopLineIsNotFound", 2, "velden", 0},
                                           SearchCase{"InTheNextLine", 2, "toren", 3},
                                           SearchCase{"FromTheFoundLineTheNextOne", 3, "toren", 6},
                                           SearchCase{"BrokenByAColourSequence", 1, "abcd", 0},
                                           SearchCase{"MatchingTheSequenceItself", 1, "[1m", 5},
                                           SearchCase{"TheMarkerIsNeverExamined", 1, "end of file", 0},
                                           SearchCase{"FromTheMarker", 8, "toren", 0},
                                           SearchCase{"FromTheLastLine", 7, "regel", 0},
                                           SearchCase{"PhraseWithABlank", 1, "een toren", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Search, RepeatingTakesZAndEnterFromTheFieldsText)
{
    ViewerSession v({.files = {{"TAVO.DOC", kDocument}}});
    v.start();
    search(v, "toren");
    EXPECT_EQ(v.context().EERSTEREGEL, 3);
    v.press({keys::character('z'), keys::Enter});
    EXPECT_EQ(v.context().EERSTEREGEL, 6);
}

TEST(Search, BarProgressLineAndTheHalfSecondPause)
{
    ViewerSession v({.files = {{"TAVO.DOC", kDocument}}});
    v.start();
    v.press(keys::character('z'));
    EXPECT_EQ(v.character(1, 1), 221);
    EXPECT_EQ(v.attr(1, 1), attribute(0, 1));
    EXPECT_EQ(v.attr(1, 40), attribute(11, 1));
    EXPECT_EQ(v.text(1, 3, 8), "Zoek: _ ");
    v.type("toren");
    v.pressFor(keys::Enter, 0.2);
    const std::string progress = "Zoeken naar `TOREN' vanaf regel 2...";
    EXPECT_EQ(v.text(1, 40 - static_cast<int>(progress.size()) / 2, static_cast<int>(progress.size())), progress);
    EXPECT_EQ(v.text(1, 3, 12), std::string(12, ' '));
    EXPECT_EQ(v.context().EERSTEREGEL, 1);
    v.wait(1);
    EXPECT_EQ(v.context().EERSTEREGEL, 3);
}

TEST(Search, AKeyShortensThePauseAndIsNotCarriedOver)
{
    ViewerSession v({.files = {{"TAVO.DOC", kDocument}}});
    v.start();
    v.press(keys::character('z'));
    v.type("toren");
    v.pressFor(keys::Enter, 0.1);
    v.pressFor(keys::character('z'), 0.1);
    EXPECT_EQ(v.context().EERSTEREGEL, 3);
    EXPECT_EQ(v.text(1, 28, 25), "Uitleg voor het spel TAVO");
}

class NothingToSearch : public ::testing::TestWithParam<std::string> {};

TEST_P(NothingToSearch, SaysSoAfterHalfASecond)
{
    ViewerSession v({.files = {{"TAVO.DOC", kDocument}}});
    v.start();
    v.press(keys::character('z'));
    v.type(GetParam());
    v.pressFor(GetParam().empty() ? keys::Esc : keys::Enter, 0.3);
    EXPECT_NE(v.text(12, 28, 25), "Er wordt niets gezocht...");
    v.wait(1);
    EXPECT_EQ(v.text(12, 28, 25), "Er wordt niets gezocht...");
    EXPECT_EQ(v.text(13, 31, 18), "Druk op een toets.");
    v.press(keys::Enter);
    EXPECT_EQ(v.context().EERSTEREGEL, 1);
    EXPECT_FALSE(v.machine().keyboard().peek());
}

INSTANTIATE_TEST_SUITE_P(Input, NothingToSearch, ::testing::Values(std::string(), std::string("   ")));

TEST(SearchTones, RiseWithTheScanOnlyWithSound)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(40) + "gevonden\r\n"}}});
    v.start();
    v.takeTones();
    search(v, "gevonden");
    EXPECT_EQ(v.context().EERSTEREGEL, 41);
    std::vector<double> scan;
    for (const auto& tone : v.takeTones()) {
        if (tone.endMicros - tone.startMicros == pc::Speaker::lengthOf(0.1)) scan.push_back(tone.frequency);
    }
    ASSERT_EQ(scan.size(), 39u);  // lines 2 to 40 did not match
    EXPECT_DOUBLE_EQ(scan.front(), std::nearbyint(110 + 110.0 * 2 / 41));
    EXPECT_DOUBLE_EQ(scan.back(), std::nearbyint(110 + 110.0 * 40 / 41));
    EXPECT_TRUE(std::is_sorted(scan.begin(), scan.end()));

    v.press({keys::Home, keys::character('g'), keys::Enter});
    v.takeTones();
    search(v, "gevonden");
    EXPECT_TRUE(v.takeTones().empty());
}

TEST(SearchTones, NoneAboveWhatTheSpeakerPlays)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(999)}}});
    v.start();
    v.press(keys::Enter);  // the cut-off message
    v.press(keys::End);
    for (int i = 0; i < 19; ++i) v.press(keys::Down);
    EXPECT_EQ(v.context().EERSTEREGEL, 997);
    v.takeTones();
    search(v, "nergens");
    for (const auto& tone : v.takeTones()) EXPECT_LE(tone.frequency, 32767);
    v.press(keys::Enter);
}

TEST(SearchTones, LongScanIsPacedByItsTonesAndFastWithoutThem)
{
    for (bool sound : {true, false}) {
        ViewerSession v({.files = {{"TAVO.DOC", lines(900)}}});
        v.start();
        if (!sound) v.press({keys::character('g'), keys::Enter});
        v.press(keys::character('z'));
        v.type("nergens");
        // 899 tones of a tenth of a tick take about 4.9 seconds to play.
        v.pressFor(keys::Enter, 3.0);
        EXPECT_EQ(v.text(12, 27, 26) == "`NERGENS' niet gevonden...", !sound) << sound;
        v.wait(3);
        EXPECT_EQ(v.text(12, 27, 26), "`NERGENS' niet gevonden...");
    }
}

}  // namespace
