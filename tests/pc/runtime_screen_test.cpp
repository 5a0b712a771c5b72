/*
 * Writes text through the runtime and reads the outcome back from the emulated screen: characters,
 * attributes, cursor place, number of rows and raw video memory. Colour and cursor are state that
 * locate, color and print share, so within a test the order of those calls decides where text
 * lands and how it looks. A new TestPc for each test keeps that state from leaking into the next
 * one. The table-driven suites cover the colour encoding and the row counts of the adapters.
 */
#include <gtest/gtest.h>

#include "harness/machine_fixture.h"

namespace {

using pc::Adapter;
using testing_pc::attribute;
using testing_pc::configFor;
using testing_pc::TestPc;

TEST(Print, WritesAtTheCursorInTheCurrentColour)
{
    TestPc t;
    t.runtime.color(14, 1);
    t.runtime.locate(3, 10);
    t.runtime.print("TAVO");
    EXPECT_EQ(t.text(3, 10, 4), "TAVO");
    EXPECT_EQ(t.attr(3, 10), attribute(14, 1));
    EXPECT_EQ(t.runtime.csrlin(), 3);
    // The cursor rests one past the text: 10 + 4 = 14.
    EXPECT_EQ(t.runtime.pos(), 14);
}

TEST(Print, ControlCodesAreGlyphs)
{
    TestPc t;
    t.runtime.locate(1, 1);
    // Bell, carriage return, line feed and escape each fill a cell instead of acting, which is why
    // the column ends at 1 + 4 = 5.
    t.runtime.print(std::string("\x07\x0D\x0A\x1B", 4));
    EXPECT_EQ(t.text(1, 1, 4), std::string("\x07\x0D\x0A\x1B", 4));
    EXPECT_EQ(t.runtime.pos(), 5);
}

TEST(Print, TextPastColumnEightyWraps)
{
    TestPc t;
    t.runtime.locate(5, 78);
    // Columns 78 to 80 take "abc"; "de" goes on in the next row and leaves the cursor at column 3.
    t.runtime.print("abcde");
    EXPECT_EQ(t.text(5, 78, 3), "abc");
    EXPECT_EQ(t.text(6, 1, 2), "de");
    EXPECT_EQ(t.runtime.csrlin(), 6);
    EXPECT_EQ(t.runtime.pos(), 3);
}

TEST(Print, FillingARowThenALineEndGoesOneRowDown)
{
    TestPc t;
    t.runtime.locate(2, 1);
    // The full row and the line end together count as one step down. If the 80th character moved
    // the cursor at once, the line end would take it to row 4.
    t.runtime.printLine(std::string(80, 'x'));
    EXPECT_EQ(t.runtime.csrlin(), 3);
    EXPECT_EQ(t.runtime.pos(), 1);
}

TEST(Print, WritingTheLastCellDoesNotScroll)
{
    TestPc t;
    t.runtime.locate(1, 1);
    t.runtime.print("top");
    t.runtime.locate(25, 1);
    // The 80 characters end exactly in the last cell. The scroll has to wait for a further
    // character, or a full bottom row could never be painted without losing the top one.
    t.runtime.print(std::string(80, '='));
    EXPECT_EQ(t.text(1, 1, 3), "top");
    EXPECT_EQ(t.character(25, 80), '=');
    EXPECT_EQ(t.runtime.csrlin(), 25);
}

TEST(Print, LineEndOnTheLastRowScrolls)
{
    TestPc t;
    t.runtime.locate(1, 1);
    t.runtime.print("top");
    t.runtime.locate(2, 1);
    t.runtime.print("second");
    t.runtime.locate(25, 1);
    t.runtime.printLine("bottom");
    // Everything moved up one row: "top" is gone, "second" took its place, "bottom" is in row 24
    // and row 25 is blank.
    EXPECT_EQ(t.text(1, 1, 6), "second");
    EXPECT_EQ(t.text(24, 1, 6), "bottom");
    EXPECT_EQ(t.text(25, 1, 6), "      ");
    EXPECT_EQ(t.runtime.csrlin(), 25);
    // Wrapping past the last cell scrolls too.
    t.runtime.locate(25, 80);
    // 'y' fills the last cell and 'z' finds no room, so the screen scrolls first; that carries 'y'
    // to row 24 and puts 'z' at the start of row 25.
    t.runtime.print("yz");
    EXPECT_EQ(t.character(24, 80), 'y');
    EXPECT_EQ(t.character(25, 1), 'z');
}

// The attribute has the foreground in bits 0 to 3, the background in bits 4 to 6 and blinking in
// bit 7; adding 16 to the foreground asks for blinking.
struct ColourCase {
    int foreground, background;
    std::uint8_t attribute;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.foreground << " on " << c.background; }

class Colour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(Colour, BecomesTheCellAttribute)
{
    TestPc t;
    t.runtime.color(GetParam().foreground, GetParam().background);
    t.runtime.locate(1, 1);
    t.runtime.print("x");
    EXPECT_EQ(t.attr(1, 1), GetParam().attribute);
}

// Foreground 17 is colour 1 with blinking, 0x01 + 0x80 = 0x81. A background has only three bits,
// so 9 becomes 1 (7 on 9 gives 0x17) and 15 becomes 7 (0 on 15 gives 0x70).
INSTANTIATE_TEST_SUITE_P(Pairs, Colour,
                         ::testing::Values(ColourCase{7, 0, 0x07}, ColourCase{0, 3, 0x30}, ColourCase{15, 4, 0x4F},
                                           ColourCase{11, 1, 0x1B}, ColourCase{16 + 1, 0, 0x81},
                                           ColourCase{31, 7, 0xFF}, ColourCase{7, 9, 0x17}, ColourCase{0, 15, 0x70}));

TEST(Cls, BlanksTheScreenInTheCurrentColourAndHomesTheCursor)
{
    TestPc t;
    t.runtime.locate(10, 10);
    t.runtime.print("old");
    t.runtime.color(7, 1);
    t.runtime.cls();
    EXPECT_EQ(t.text(10, 10, 3), "   ");
    // The corner was not written to before, so its attribute shows that cls colours the whole
    // screen and not just the cells in use.
    EXPECT_EQ(t.attr(25, 80), attribute(7, 1));
    EXPECT_EQ(t.runtime.csrlin(), 1);
    EXPECT_EQ(t.runtime.pos(), 1);
}

TEST(Cursor, ShowAndHide)
{
    TestPc t;
    EXPECT_TRUE(t.machine.video().cursorVisible());
    t.runtime.showCursor(false);
    EXPECT_FALSE(t.machine.video().cursorVisible());
    t.runtime.locate(7, 9);
    // The video side counts from 0 and locate from 1, so row 7, column 9 comes back as 6 and 8.
    // The move also works while the cursor is hidden.
    EXPECT_EQ(t.machine.video().cursorRow(), 6);
    EXPECT_EQ(t.machine.video().cursorColumn(), 8);
    t.runtime.showCursor(true);
    EXPECT_TRUE(t.machine.video().cursorVisible());
}

// An adapter that cannot show the rows asked for is expected to have 25.
struct RowsCase {
    Adapter adapter;
    int asked;
    int shown;
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << pc::adapterName(c.adapter) << " asked " << c.asked; }

class Width : public ::testing::TestWithParam<RowsCase> {};

TEST_P(Width, RowsTheAdapterCanShow)
{
    TestPc t(configFor(GetParam().adapter));
    t.runtime.screen(0);
    t.runtime.width(80, GetParam().asked);
    EXPECT_EQ(t.machine.video().rows(), GetParam().shown);
    t.runtime.width(80, 25);
    EXPECT_EQ(t.machine.video().rows(), 25);
}

// The EGA takes 43 rows but not 50, the MCGA 50 but not 43, and the colour VGA both; MDA, Hercules
// and CGA stay at 25.
INSTANTIATE_TEST_SUITE_P(Adapters, Width,
                         ::testing::Values(RowsCase{Adapter::Mda, 43, 25}, RowsCase{Adapter::Hercules, 50, 25},
                                           RowsCase{Adapter::Cga, 43, 25}, RowsCase{Adapter::Cga, 50, 25},
                                           RowsCase{Adapter::Ega, 43, 43}, RowsCase{Adapter::Ega, 50, 25},
                                           RowsCase{Adapter::EgaMono, 43, 43}, RowsCase{Adapter::Vga, 43, 43},
                                           RowsCase{Adapter::Vga, 50, 50}, RowsCase{Adapter::VgaMono, 43, 43},
                                           RowsCase{Adapter::Mcga, 50, 50}, RowsCase{Adapter::Mcga, 43, 25}));

TEST(Width, ChangingRowsClearsTheScreenAndLineEndsScrollAtTheNewBottom)
{
    TestPc t;
    t.runtime.locate(1, 1);
    t.runtime.print("old");
    t.runtime.width(80, 50);
    EXPECT_EQ(t.text(1, 1, 3), "   ");
    t.runtime.locate(50, 1);
    t.runtime.print("last");
    t.runtime.locate(60, 1);  // past the screen: the last row
    EXPECT_EQ(t.runtime.csrlin(), 50);
}

TEST(VideoMemory, BlockCopyAtTheAdaptersSegment)
{
    TestPc t;
    t.runtime.locate(1, 1);
    t.runtime.color(15, 4);
    t.runtime.print("AB");
    // A cell is two bytes, character then attribute, so 25 rows of 80 fill the first 4000 bytes of
    // this block.
    const auto copy = t.runtime.readMemory(0xB800, 0, 8000);
    ASSERT_EQ(copy.size(), 8000u);
    // The literal is in two parts because a hex escape takes in all hex digits that follow: in one
    // piece, the B would become part of \x4F.
    EXPECT_EQ(copy.substr(0, 4), "A\x4F"
                                 "B\x4F");
    t.runtime.cls();
    // cls has just wiped the screen, so the text and colour checked next can only come from this
    // copy.
    t.runtime.writeMemory(0xB800, 0, copy);
    EXPECT_EQ(t.text(1, 1, 2), "AB");
    EXPECT_EQ(t.attr(1, 2), 0x4F);
    // The monochrome segment is not there on a colour screen.
    EXPECT_EQ(t.runtime.readMemory(0xB000, 0, 2), "\xFF\xFF");
}

TEST(VideoMemory, MonochromeScreenLivesAtB000)
{
    TestPc t(configFor(Adapter::Mda));
    t.runtime.locate(1, 1);
    t.runtime.print("M");
    EXPECT_EQ(t.runtime.readMemory(0xB000, 0, 1), "M");
    // An MDA has no memory at the colour segment, so the byte reads as 0xFF.
    EXPECT_EQ(t.runtime.readMemory(0xB800, 0, 1), "\xFF");
}

}  // namespace
