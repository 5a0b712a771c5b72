/*
 * Checks the drawing of framed windows, the saving and restoring of the screen, the sound sweeps
 * and centred text, first by direct calls and then through whole viewer sessions. The direct tests
 * set up a context, call the routines and read back characters, attributes, tones or raw video
 * memory, with rows and columns counted from 1. The session tests press keys instead, and so see
 * the quit box draw, sound and restore in one run.
 */
#include <gtest/gtest.h>

#include "harness/context_fixture.h"
#include "harness/viewer_session.h"
#include "pc/bios_keys.h"
#include "pc/speaker.h"
#include "tavodoc/windows/centred_text.h"
#include "tavodoc/windows/framed_window.h"
#include "tavodoc/windows/screen_copy.h"
#include "tavodoc/windows/sweeps.h"

namespace {

using testing_pc::attribute;
using testing_pc::lines;
using testing_pc::TestPc;
using testing_pc::ViewerSession;
namespace keys = pc::keys;

struct Windows : testing_pc::ContextTest {
    void SetUp() override
    {
        ctx.REGELS = 25;
        ctx.VIDEOKAART = kepdorv::COLOUR_MODE | kepdorv::EGA_COLOUR | kepdorv::VGA_MCGA;
    }
    void fill(std::uint8_t character, std::uint8_t attr)
    {
        // The video card's put counts rows and columns from 0, unlike the text, character and attr
        // reads in the tests, which count from 1.
        for (int row = 0; row < t.machine.video().rows(); ++row) {
            for (int column = 0; column < 80; ++column) t.machine.video().put(row, column, character, attr);
        }
    }
};

TEST_F(Windows, KaderPaintsTheWindowAndItsHalfShiftedShadow)
{
    fill('.', attribute(0, 3));
    // The arguments run top, left, bottom, right, colour. The right edge, 61, is the shadow's
    // column, so the window itself fills columns 19 to 60, which is 42 cells.
    tavodoc::KADER(ctx, 11, 19, 14, 61, 4);
    for (int row = 11; row <= 14; ++row) {
        EXPECT_EQ(t.text(row, 19, 42), std::string(42, ' ')) << row;
        EXPECT_EQ(t.attr(row, 19), attribute(0, 4));
        EXPECT_EQ(t.attr(row, 60), attribute(0, 4));
        EXPECT_EQ(t.character(row, 18), '.');
    }
    // Right shadow: a lower half block on top, then full blocks.
    EXPECT_EQ(t.character(11, 61), 220);
    // A half block leaves the other half of its cell showing, so the old background, 3, has to
    // survive under the grey. The full blocks below cover their cells, and their background is 0.
    EXPECT_EQ(t.attr(11, 61), attribute(8, 3));
    for (int row = 12; row <= 14; ++row) {
        EXPECT_EQ(t.character(row, 61), 219);
        EXPECT_EQ(t.attr(row, 61), attribute(8, 0));
    }
    // Bottom shadow: upper half blocks over the old background.
    EXPECT_EQ(t.character(15, 19), '.');
    // The bottom shadow starts one column right of the window's left edge and ends under the right
    // shadow.
    for (int column = 20; column <= 61; ++column) {
        EXPECT_EQ(t.character(15, column), 223) << column;
        EXPECT_EQ(t.attr(15, column), attribute(8, 3)) << column;
    }
    EXPECT_EQ(t.character(15, 62), '.');
    EXPECT_EQ(t.character(10, 61), '.');
}

TEST_F(Windows, HalfBlockOnABlinkingCellLosesTheBlink)
{
    // Bit 7 of the attribute makes a cell blink. The half block keeps background 5 but must drop
    // that bit, or the shadow would blink.
    fill('.', 0x80 | attribute(15, 5));
    tavodoc::KADER(ctx, 5, 10, 6, 20, 1);
    EXPECT_EQ(t.attr(5, 20), attribute(8, 5));
    EXPECT_EQ(t.attr(7, 15), attribute(8, 5));
}

TEST_F(Windows, KaderIsClippedAtTheScreenEdges)
{
    fill('.', attribute(7, 0));
    // Rows 23 to 25 and columns 70 to 80 are all that fits, hence 11 blanks a row. Row 26 and the
    // right shadow fall outside.
    tavodoc::KADER(ctx, 23, 70, 26, 85, 1);
    EXPECT_EQ(t.text(1, 1, 80), std::string(80, '.'));  // no scroll
    EXPECT_EQ(t.text(23, 70, 11), std::string(11, ' '));
    EXPECT_EQ(t.text(25, 70, 11), std::string(11, ' '));
    EXPECT_EQ(t.character(22, 70), '.');
    // The top row, with its half block, lies above the screen.
    tavodoc::KADER(ctx, 0, -5, 2, 3, 4);
    EXPECT_EQ(t.text(1, 1, 2), "  ");
    // Row 1 is already the window's second row, so its shadow is a full block. The bottom shadow
    // would start at column -4 and shows only in columns 1 to 3.
    EXPECT_EQ(t.character(1, 3), 219);
    EXPECT_EQ(t.text(3, 1, 3), "\xDF\xDF\xDF");
    EXPECT_EQ(t.character(3, 4), '.');
}

TEST_F(Windows, KaderLeavesGreyOnBlack)
{
    tavodoc::KADER(ctx, 3, 3, 4, 10, 1);
    t.runtime.locate(20, 1);
    t.runtime.print("x");
    EXPECT_EQ(t.attr(20, 1), attribute(7, 0));
}

// Windows already derives from the GoogleTest base class, so only the parameter interface is added
// here. TestWithParam would bring in that base a second time.
class ScreenCopies : public Windows, public ::testing::WithParamInterface<int> {};

TEST_P(ScreenCopies, RestoreAfterSaveLeavesTheScreenUnchanged)
{
    t.runtime.width(80, GetParam());
    ctx.REGELS = static_cast<tavodoc::Integer>(GetParam());
    for (int row = 0; row < GetParam(); ++row) {
        for (int column = 0; column < 80; ++column) {
            // Character and attribute vary from cell to cell, so a shifted or partial restore
            // would show. The casts wrap values above 255.
            t.machine.video().put(row, column, static_cast<std::uint8_t>(row * 7 + column),
                                  static_cast<std::uint8_t>(row + column));
        }
    }
    const auto before = t.runtime.readMemory(0xB800, 0, 8000);
    const auto copy = tavodoc::SAVESCREEN(ctx);
    // The copy holds 50 rows of 80 cells at two bytes each, 8000 bytes, even when 25 rows use only
    // the first 4000.
    EXPECT_EQ(copy.size(), 8000u);
    tavodoc::KADER(ctx, 2, 2, static_cast<tavodoc::Integer>(GetParam() - 2), 70, 4);
    tavodoc::RESTORESCREEN(ctx, copy);
    EXPECT_EQ(t.runtime.readMemory(0xB800, 0, 8000), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, ScreenCopies, ::testing::Values(25, 43, 50));

TEST_F(Windows, MonochromeCopiesComeFromB000)
{
    TestPc mono(testing_pc::configFor(pc::Adapter::Hercules));
    tavodoc::Context monoCtx(mono.runtime);
    monoCtx.VIDEOKAART = kepdorv::MONO_MODE | kepdorv::HERCULES;
    mono.runtime.print("Hercules");
    // Characters and attributes alternate in the copy. The literal is split because "e" is a hex
    // digit and would otherwise be read as part of the \x07 escape.
    EXPECT_EQ(tavodoc::SAVESCREEN(monoCtx).substr(0, 4), "H\x07"
                                                         "e\x07");
}

TEST_F(Windows, SweepsRiseAndFallOnlyWithSound)
{
    ctx.GELUID = kepdorv::YES;
    tavodoc::FWEEP(ctx);
    tavodoc::FWOP(ctx);
    const auto& tones = t.tones();
    ASSERT_EQ(tones.size(), 12u);
    // The first six tones come from FWEEP, rising, and the last six from FWOP, falling.
    const double expected[12] = {500, 700, 900, 1100, 1300, 1500, 1500, 1300, 1100, 900, 700, 500};
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_DOUBLE_EQ(tones[i].frequency, expected[i]);
        EXPECT_EQ(tones[i].endMicros - tones[i].startMicros, pc::Speaker::lengthOf(0.2));
    }
    EXPECT_EQ(t.display.now(), 0);  // the sweep plays while the program goes on
    ctx.GELUID = kepdorv::NO;
    tavodoc::SAVESCREEN(ctx);
    tavodoc::FWOP(ctx);
    EXPECT_EQ(tones.size(), 12u);
}

TEST_F(Windows, CentreerWritesInTheCurrentColourAndEndsTheLine)
{
    t.runtime.color(11, 1);
    tavodoc::CENTREER(ctx, "Uitleg voor het spel TAVO", 1);
    EXPECT_EQ(t.text(1, 28, 25), "Uitleg voor het spel TAVO");
    EXPECT_EQ(t.attr(1, 28), attribute(11, 1));
    EXPECT_EQ(t.runtime.csrlin(), 2);
    // The start column is 40 less half the length, rounded down: 25 characters start at 40 - 12 =
    // 28, and 26 at 40 - 13 = 27.
    tavodoc::CENTREER(ctx, "Uitleg voor het spel TAVO!", 3);
    EXPECT_EQ(t.character(3, 27), 'U');
    EXPECT_EQ(t.character(3, 52), '!');
}

class QuitBox : public ::testing::TestWithParam<int> {};

TEST_P(QuitBox, StandsInTheMiddleWithItsShadowAndRestoresTheScreen)
{
    // The shift is 0 for 25 rows and 25 - 12 = 13 for 50, which moves the box from rows 11 to 14
    // down to rows 24 to 27.
    const int rows = GetParam(), shift = rows / 2 - 12;
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    if (rows != 25) {
        v.context().REGELS = static_cast<tavodoc::Integer>(rows);
        v.screen().runtime.width(80, rows);
    }
    const auto before = v.screen().runtime.readMemory(0xB800, 0, 8000);
    // Empties the list of tones, so that the six counted after Esc belong to the box alone.
    v.takeTones();
    v.press(keys::Esc);
    for (int row = 11; row <= 14; ++row) {
        EXPECT_EQ(v.attr(row + shift, 19), attribute(0, 4));
        EXPECT_EQ(v.attr(row + shift, 60), attribute(0, 4));
        EXPECT_EQ(v.character(row + shift, 61), row == 11 ? 220 : 219);
    }
    for (int column = 20; column <= 61; ++column) EXPECT_EQ(v.character(15 + shift, column), 223);
    EXPECT_EQ(v.text(12 + shift, 21, 38), "Wilt U echt terug naar de KEP Desktop?");
    EXPECT_EQ(v.text(13 + shift, 25, 30), "Type J voor Ja, of N voor Nee.");
    EXPECT_EQ(v.attr(12 + shift, 21), attribute(15, 4));
    EXPECT_EQ(v.takeTones().size(), 6u);  // the rising sweep

    v.press(keys::character('n'));
    EXPECT_EQ(v.screen().runtime.readMemory(0xB800, 0, 8000), before);
    const auto tones = v.takeTones();
    ASSERT_EQ(tones.size(), 6u);
    // Both sweeps have six tones, so the count cannot tell them apart. Starting at 1500 rather
    // than 500 marks the falling one.
    EXPECT_DOUBLE_EQ(tones.front().frequency, 1500);
    EXPECT_FALSE(v.ended());
}

INSTANTIATE_TEST_SUITE_P(Rows, QuitBox, ::testing::Values(25, 50));

TEST(MessageBox, F1WhileABoxIsUpClosesItAsAnyKey)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    v.press(keys::Esc);
    // With the key trap off, F1 reaches the box as an ordinary key instead of being trapped.
    // Closing the box has to turn the trap on again, as checked below.
    EXPECT_EQ(v.machine().keyTrap().state(), pc::TrapState::Off);
    v.press(keys::F1);
    EXPECT_EQ(v.text(12, 3, 8), "Regel 11");
    // The question in the box began at this spot with "Wilt", so four blanks show that the
    // document's own row is back.
    EXPECT_EQ(v.text(12, 21, 4), "    ");
    EXPECT_EQ(v.machine().keyTrap().state(), pc::TrapState::On);
    EXPECT_FALSE(v.ended());
}

}  // namespace
