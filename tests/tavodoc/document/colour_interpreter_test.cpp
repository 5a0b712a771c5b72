#include "tavodoc/document/colour_interpreter.h"

#include <gtest/gtest.h>

#include "harness/context_fixture.h"
#include "tavodoc/document/loader.h"

namespace {

using testing_pc::attribute;
using testing_pc::TestPc;

struct Painter : testing_pc::ContextTest {
    void SetUp() override { ctx.REGELS = 25; }

    void paint(int row, std::string_view line)
    {
        t.runtime.locate(row, 2);
        tavodoc::SHOWANSI(ctx, line);
    }
};

struct SequenceCase {
    const char* parameters;
    std::uint8_t attribute;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << '"' << c.parameters << '"'; }

class Sequences : public Painter, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(Sequences, DefineBothColoursAfresh)
{
    t.runtime.color(14, 1);
    tavodoc::UPDATECURRENTCOLOR(ctx, GetParam().parameters);
    t.runtime.locate(1, 1);
    t.runtime.print("x");
    EXPECT_EQ(t.attr(1, 1), GetParam().attribute) << '"' << GetParam().parameters << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, Sequences,
    ::testing::Values(SequenceCase{"0;1;37;44", attribute(15, 1)}, SequenceCase{"0", attribute(7, 0)},
                      SequenceCase{"1;33;44", attribute(14, 1)}, SequenceCase{"1", attribute(8, 0)},
                      SequenceCase{"31", attribute(4, 0)}, SequenceCase{"44", attribute(0, 1)},
                      SequenceCase{"7", attribute(0, 0)}, SequenceCase{"5;34", attribute(1 + 16, 0)},
                      SequenceCase{"", attribute(7, 0)}, SequenceCase{"38", attribute(0, 0)},
                      SequenceCase{"1;37;7", attribute(0, 7)}, SequenceCase{"5;7", attribute(0, 0)},
                      SequenceCase{"5;47;7", attribute(7, 0)}, SequenceCase{"3", attribute(1, 0)},
                      SequenceCase{"1;4", attribute(1, 0)}, SequenceCase{"1;31;24", attribute(7, 0)},
                      SequenceCase{"1;32;22", attribute(2, 0)}, SequenceCase{"5;36;25", attribute(3, 0)},
                      SequenceCase{"1;35;8", attribute(0, 0)}, SequenceCase{"43;8", attribute(6, 6)},
                      SequenceCase{"1;34;27", attribute(7, 0)}, SequenceCase{" 32", attribute(2, 0)},
                      SequenceCase{"31.9", attribute(4, 0)}, SequenceCase{"99999", attribute(0, 0)},
                      SequenceCase{"99999;31", attribute(4, 0)}, SequenceCase{"x", attribute(7, 0)},
                      SequenceCase{"1;", attribute(7, 0)}, SequenceCase{"32;1", attribute(10, 0)},
                      SequenceCase{"1;30", attribute(8, 0)}, SequenceCase{"2J", attribute(0, 0)}));

TEST_F(Painter, LineCellByCell)
{
    paint(5, "AB\x1B[1;31mCD\x1B[0mEF");
    EXPECT_EQ(t.text(5, 2, 7), "\xFF"
                               "ABCDEF");
    EXPECT_EQ(t.attr(5, 2), attribute(7, 0));
    EXPECT_EQ(t.attr(5, 3), attribute(7, 0));
    EXPECT_EQ(t.attr(5, 5), attribute(12, 0));
    EXPECT_EQ(t.attr(5, 6), attribute(12, 0));
    EXPECT_EQ(t.attr(5, 7), attribute(7, 0));
    EXPECT_EQ(t.text(5, 9, 69), std::string(69, ' '));
    EXPECT_EQ(t.runtime.csrlin(), 6);
    EXPECT_EQ(t.runtime.pos(), 1);
}

TEST_F(Painter, PlainLineIsCutAfterSeventyFiveCharacters)
{
    t.runtime.locate(3, 78);
    t.runtime.print("ok!");
    std::string line;
    for (int i = 0; i < 100; ++i) line.push_back(static_cast<char>('a' + i % 26));
    paint(3, line);
    EXPECT_EQ(t.character(3, 2), 255);
    EXPECT_EQ(t.text(3, 3, 75), line.substr(0, 75));
    EXPECT_EQ(t.text(3, 78, 3), "ok!");
    EXPECT_EQ(t.text(4, 1, 5), "     ");
}

TEST_F(Painter, EmptyLineIsBlanksInTheColourInForce)
{
    t.runtime.color(14, 1);
    paint(7, "");
    for (int column = 2; column <= 77; ++column) {
        EXPECT_EQ(t.character(7, column), column == 2 ? 255 : ' ');
        EXPECT_EQ(t.attr(7, column), attribute(14, 1)) << column;
    }
    EXPECT_EQ(t.attr(7, 78), attribute(7, 0));
}

TEST_F(Painter, SequenceAtTheStartLeavesTheLeadingBlankInTheOldColour)
{
    paint(2, "\x1B[44mabc");
    EXPECT_EQ(t.attr(2, 2), attribute(7, 0));
    EXPECT_EQ(t.text(2, 3, 3), "abc");
    EXPECT_EQ(t.attr(2, 3), attribute(0, 1));
    EXPECT_EQ(t.attr(2, 77), attribute(0, 1));
}

TEST_F(Painter, UnclosedSequenceIsShownAsText)
{
    paint(2, "ab\x1B[1;31 rest");
    EXPECT_EQ(t.text(2, 3, 13), "ab\x1B[1;31 rest");
    for (int column = 2; column <= 77; ++column) EXPECT_EQ(t.attr(2, column), attribute(7, 0));
}

TEST_F(Painter, LoneEscapeIsACharacter)
{
    paint(2, "a\x1B"
             "b\x1B");
    EXPECT_EQ(t.text(2, 3, 4), "a\x1B"
                               "b\x1B");
}

TEST_F(Painter, ColouredLineWithMuchTextIsCutAtColumnSeventySeven)
{
    t.runtime.locate(9, 78);
    t.runtime.print("end");
    paint(9, "\x1B[1m" + std::string(80, 'x') + "\x1B[31m" + "yy");
    EXPECT_EQ(t.text(9, 3, 75), std::string(75, 'x'));
    EXPECT_EQ(t.text(9, 78, 3), "end");
    EXPECT_EQ(t.text(10, 1, 3), "   ");
    EXPECT_EQ(t.runtime.csrlin(), 10);
    EXPECT_EQ(t.runtime.pos(), 1);
}

TEST_F(Painter, ControlCharactersAreGlyphs)
{
    paint(2, std::string("\x01\x07\x0D\x18\x1A", 5));
    EXPECT_EQ(t.text(2, 3, 5), std::string("\x01\x07\x0D\x18\x1A", 5));
}

TEST_F(Painter, EndMarkerInBrightWhiteOnBlueThenGreyAgain)
{
    paint(2, tavodoc::END_OF_FILE_MARKER);
    EXPECT_EQ(t.text(2, 3, 13), "[END OF FILE]");
    EXPECT_EQ(t.attr(2, 3), attribute(15, 1));
    EXPECT_EQ(t.attr(2, 15), attribute(15, 1));
    EXPECT_EQ(t.attr(2, 16), attribute(7, 0));
    EXPECT_EQ(tavodoc::END_OF_FILE_MARKER.size(), 29u);
}

TEST_F(Painter, BackgroundOfTheLastSequenceFillsTheRow)
{
    paint(4, "kop\x1B[1;33;44m titel");
    EXPECT_EQ(t.attr(4, 77), attribute(14, 1));
    // The colour stays for what follows.
    t.runtime.print("z");
    EXPECT_EQ(t.attr(5, 1), attribute(14, 1));
}

TEST_F(Painter, HelpWaitsUntilTheLineIsPaintedWhole)
{
    std::string seen;
    t.runtime.onKey([&] { seen = t.text(3, 3, 4); });
    t.display.when([](pc::Machine& m) { return m.video().character(2, 3) == 'b'; },
                   host::KeyPress{pc::BiosKey{0, 0x3B}});
    paint(3, "a\x1B[31mb\x1B[32mc\x1B[33md");
    EXPECT_EQ(seen, "abcd");
    EXPECT_EQ(t.machine.keyTrap().state(), pc::TrapState::On);
}

}  // namespace
