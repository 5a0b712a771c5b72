#include "tavodoc/document/contents.h"

#include <gtest/gtest.h>

#include "harness/machine_fixture.h"
#include "harness/viewer_session.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::attribute;
using testing_pc::lines;
using testing_pc::ViewerSession;
namespace keys = pc::keys;

TEST(ContentsName, FromTheDocumentNameUpToItsFirstDot)
{
    testing_pc::TestPc t;
    tavodoc::Context ctx(t.runtime);
    const std::pair<const char*, const char*> cases[] = {
        {"TAVO.DOC", "TAVO.INH"}, {"TAVO", "INH"}, {"..\\TEKST.DOC", ".INH"}, {"A.B.C", "A.INH"}};
    for (auto [document, contents] : cases) {
        ctx.TEKST = document;
        EXPECT_EQ(tavodoc::INHOUDFILE(ctx), contents) << document;
    }
}

std::string contents(int n, std::size_t width = 10)
{
    std::string out;
    for (int i = 1; i <= n; ++i) {
        std::string line = "Hoofdstuk " + std::to_string(i);
        line.resize(width, '.');
        out += line + "\r\n";
    }
    return out;
}

struct GeometryCase {
    int lines;
    std::size_t width;
    int y1, x1, y2, x2;  // window rows y1..y2, columns x1..x2 - 1
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.lines << " lines of " << c.width; }

class ContentsWindow : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(ContentsWindow, OpensInTheMiddleAsWideAsTheLongestLine)
{
    const auto& c = GetParam();
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}, {"TAVO.INH", contents(c.lines, c.width)}}});
    v.start();
    const auto before = v.screen().runtime.readMemory(0xB800, 0, 8000);
    v.press(keys::character('i'));
    for (int row = c.y1; row <= c.y2; ++row) {
        EXPECT_EQ(v.attr(row, c.x1) >> 4, 1) << row;
        EXPECT_EQ(v.attr(row, c.x2 - 1) >> 4, 1) << row;
        if (c.x1 > 1) {
            EXPECT_NE(v.attr(row, c.x1 - 1) >> 4, 1) << row;
        }
        EXPECT_EQ(v.character(row, c.x2), row == c.y1 ? 220 : 219) << row;
    }
    for (int column = c.x1 + 1; column <= c.x2; ++column) EXPECT_EQ(v.character(c.y2 + 1, column), 223);
    const int shown = std::min(c.lines, 18);
    for (int j = 0; j < shown; ++j) {
        EXPECT_EQ(v.text(c.y1 + 1 + j, c.x1 + 2, 9), "Hoofdstuk") << j;
        EXPECT_EQ(v.attr(c.y1 + 1 + j, c.x1 + 2), attribute(11, 1));
    }
    v.press(keys::Space);
    EXPECT_EQ(v.screen().runtime.readMemory(0xB800, 0, 8000), before);
    EXPECT_FALSE(v.machine().keyboard().peek());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ContentsWindow,
                         ::testing::Values(GeometryCase{1, 10, 11, 32, 13, 47}, GeometryCase{2, 10, 11, 32, 14, 47},
                                           GeometryCase{18, 30, 3, 22, 22, 57}, GeometryCase{25, 30, 3, 22, 22, 57},
                                           GeometryCase{3, 73, 10, 1, 14, 78}, GeometryCase{3, 90, 10, 1, 14, 78},
                                           GeometryCase{4, 31, 10, 22, 15, 57}));

TEST(ContentsWindow, LinesOfDifferentLengthsAndRawEscapes)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}, {"TAVO.INH", "kort\r\n\x1B[1;31mrood\x1B[0m en lang\r\n"}}});
    v.start();
    v.press(keys::character('I'));
    // The longest line has 23 characters: the window is 27 wide.
    EXPECT_EQ(v.text(12, 28, 4), "kort");
    EXPECT_EQ(v.text(13, 28, 23), "\x1B[1;31mrood\x1B[0m en lang");
    EXPECT_EQ(v.attr(13, 26) >> 4, 1);
    EXPECT_NE(v.attr(13, 25) >> 4, 1);
    EXPECT_EQ(v.attr(13, 52) >> 4, 1);
    EXPECT_EQ(v.character(13, 53), 219);
}

TEST(ContentsWindow, NoFileGivesTheMessage)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    v.press(keys::character('i'));
    EXPECT_EQ(v.text(12, 20, 40), "Bij deze tekst zit geen inhoudsopgave...");
    EXPECT_EQ(v.text(13, 31, 18), "Druk op een toets.");
    v.press(keys::Enter);
    EXPECT_EQ(v.context().EERSTEREGEL, 1);
    EXPECT_FALSE(v.machine().keyboard().peek());
}

TEST(ContentsWindow, EmptyFileShowsNothingAndStillWaits)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}, {"TAVO.INH", ""}}});
    v.start();
    const auto before = v.screen().runtime.readMemory(0xB800, 0, 8000);
    v.takeTones();
    v.press(keys::character('i'));
    EXPECT_EQ(v.screen().runtime.readMemory(0xB800, 0, 8000), before);
    EXPECT_EQ(v.takeTones().size(), 6u);  // the window opened, invisibly
    v.press(keys::Enter);
    EXPECT_EQ(v.takeTones().size(), 6u);
    EXPECT_FALSE(v.machine().keyboard().peek());
}

TEST(ContentsWindow, ClosesOnAClick)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}, {"TAVO.INH", contents(3)}}});
    v.start();
    const auto before = v.screen().runtime.readMemory(0xB800, 0, 8000);
    v.press(keys::character('i'));
    v.setButtons(pc::Mouse::kLeft);
    EXPECT_NE(v.screen().runtime.readMemory(0xB800, 0, 8000), before);
    v.setButtons(0);
    EXPECT_EQ(v.screen().runtime.readMemory(0xB800, 0, 8000), before);
}

}  // namespace
