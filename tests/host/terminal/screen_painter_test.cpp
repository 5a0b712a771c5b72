/*
 * Feeds the bytes of a ScreenPainter to a libvterm emulator and compares the cells that result
 * with the cells that were asked for. The screens come from seeded random runs and are painted
 * whole, one line at a time, or after a move of lines. Painter and emulator form a pair: the
 * painter writes only what differs from what it painted before, so bytes that must show have to
 * reach the emulator in order. The suite repeats this for several terminal types, and a separate
 * test pins down when a run of equal cells is shortened.
 */
#include <gtest/gtest.h>

#include <random>
#include <vterm.h>

#include "host/terminal/capabilities.h"
#include "host/terminal/screen_painter.h"

namespace {

using namespace host::terminal;

constexpr int kLines = 12, kColumns = 30;

// The painter's bytes go to libvterm, whose screen is compared with what
// was asked for, cell by cell.
class Emulator {
public:
    Emulator()
        : vt_(vterm_new(kLines, kColumns)),
          screen_(vterm_obtain_screen(vt_))
    {
        // The box and block glyphs arrive as UTF-8; without this setting libvterm would take their
        // bytes for separate characters.
        vterm_set_utf8(vt_, 1);
        vterm_screen_reset(screen_, 1);
    }
    // Frees the screen as well, since libvterm's screen belongs to its terminal. Copying is ruled
    // out below because two owners would free the same terminal twice.
    ~Emulator() { vterm_free(vt_); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    // Empty when the cell shows what `wanted` asks for.
    std::string differences(int line, int column, const TerminalCell& wanted) const
    {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{line, column}, &cell);
        std::string problems;
        // libvterm reports 0 for a cell that was erased or not yet written, which looks the same
        // as a space.
        const char32_t glyph = cell.chars[0] == 0 ? U' ' : cell.chars[0];
        if (glyph != wanted.glyph) problems += " glyph";
        if (!sameColour(cell.fg, wanted.foreground, true)) problems += " foreground";
        if (!sameColour(cell.bg, wanted.background, false)) problems += " background";
        // Bold and blink cannot be seen on a space, so a painter may leave them out there.
        // Underline and reverse do show on a space and are compared everywhere.
        const bool blank = wanted.glyph == U' ';
        if (!blank && cell.attrs.bold != ((wanted.effects & kBold) != 0)) problems += " bold";
        if (!blank && cell.attrs.blink != ((wanted.effects & kBlink) != 0)) problems += " blink";
        if ((cell.attrs.underline != 0) != ((wanted.effects & kUnderline) != 0)) problems += " underline";
        if (cell.attrs.reverse != ((wanted.effects & kReverse) != 0)) problems += " reverse";
        return problems;
    }

private:
    // The terminal's own colour must come back as the default, not as an index that happens to
    // look like it. Other colours must be indexed; an RGB colour never matches.
    static bool sameColour(const VTermColor& colour, int wanted, bool foreground)
    {
        if (wanted == kOwnColour)
            return foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour);
        return VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx == wanted;
    }

    // Declared before the screen because members are initialised in this order and the screen is
    // obtained from it.
    VTerm* vt_;
    VTermScreen* screen_;
};

struct PainterCase {
    const char* type;
    int colours;  // 0: the terminal's own colours only
};

void PrintTo(const PainterCase& c, std::ostream* os) { *os << c.type; }

class ScreenPainting : public ::testing::TestWithParam<PainterCase> {
protected:
    ScreenPainting()
        : painter_(Capabilities::ofType(GetParam().type), true)
    {
        painter_.reset(kLines, kColumns);
    }

    // A screen of runs: words, blanks and box lines in a few colours, as
    // a document viewer shows them.
    std::vector<TerminalLine> randomScreen(unsigned seed) const
    {
        // The standard fixes the numbers mt19937 yields, and the code takes remainders instead of
        // library distributions, so a failing seed gives the same screen on another machine.
        std::mt19937 random(seed);
        std::vector<TerminalLine> screen(kLines, TerminalLine(kColumns));
        for (auto& line : screen) randomLine(random, line);
        keepLastCell(screen);
        return screen;
    }

    // Where writing the last cell would scroll the screen it stays as it
    // was, whatever erasing made of it: the tests ask for a blank there,
    // so that lines moved up from there are blank too.
    static void keepLastCell(std::vector<TerminalLine>& screen)
    {
        if (Capabilities::ofType(GetParam().type).lateWrap) return;
        screen.back().back() = TerminalCell{};
    }

    // Fills the line with runs of 1 to 9 equal cells, the last one cut off at the right edge. It
    // may also fill the last column, so a caller that changes the bottom line has to call
    // keepLastCell afterwards.
    void randomLine(std::mt19937& random, TerminalLine& line) const
    {
        static constexpr char32_t kGlyphs[] = {U' ', U' ', U'a', U'Z', U'-', U'\u2550', U'\u2588'};
        const int colours = GetParam().colours;
        // The line's common background is colour 0 or 4; about one run in four takes its own from
        // 0 to 7 instead.
        const int background = colours ? static_cast<int>(random() % 2) * 4 : kOwnColour;
        for (int x = 0; x < kColumns;) {
            const int run = 1 + static_cast<int>(random() % 9);
            TerminalCell cell;
            // The space is in the table twice, so about two runs in seven are blank and give the
            // painter something to erase.
            cell.glyph = kGlyphs[random() % std::size(kGlyphs)];
            cell.foreground = colours ? static_cast<int>(random() % static_cast<unsigned>(colours)) : kOwnColour;
            cell.background = random() % 4 == 0 && colours ? static_cast<int>(random() % 8) : background;
            // Sets one of the lowest four bits, 1, 2, 4 or 8, so two effects never meet in one
            // cell.
            if (random() % 5 == 0) cell.effects = static_cast<std::uint8_t>(1u << (random() % 4));
            for (int i = 0; i < run && x < kColumns; ++i, ++x) line[static_cast<std::size_t>(x)] = cell;
        }
    }

    void expectShows(const std::vector<TerminalLine>& screen, const std::string& step)
    {
        // Whatever was painted since the last take is fed here. A test that took the bytes itself
        // must feed them first, or the emulator falls behind the painter.
        emulator_.feed(painter_.take());
        const bool lastCellKept = !Capabilities::ofType(GetParam().type).lateWrap;
        for (int line = 0; line < kLines; ++line) {
            for (int column = 0; column < kColumns; ++column) {
                if (lastCellKept && line == kLines - 1 && column == kColumns - 1) continue;
                const auto problems = emulator_.differences(line, column, screen[line][column]);
                // Stops at the first wrong cell, so one fault gives one message instead of up to
                // 360.
                ASSERT_EQ(problems, "") << step << " at line " << line << " column " << column;
            }
        }
    }

    ScreenPainter painter_;
    Emulator emulator_;
};

TEST_P(ScreenPainting, EveryScreenShowsAsAsked)
{
    // The second and third screens are painted over the one before, so leftovers of an older
    // screen would show up as differences.
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const auto screen = randomScreen(seed);
        painter_.paintScreen(screen);
        expectShows(screen, "screen " + std::to_string(seed));
    }
}

TEST_P(ScreenPainting, LinesMovedThenPaintedShowAsAsked)
{
    auto screen = randomScreen(7);
    painter_.paintScreen(screen);
    expectShows(screen, "first screen");
    std::mt19937 random(11);
    // Top and bottom both belong to the moved region. A positive count moves lines up, a negative
    // one down.
    struct Step {
        int top, bottom, count;
    };
    for (const auto& step : {Step{1, 10, 1}, Step{1, 10, -1}, Step{0, 11, 3}, Step{2, 6, -2}, Step{3, 4, 1}}) {
        const int n = std::abs(step.count);
        // What moves moves; the lines left behind get new contents.
        if (step.count > 0) {
            std::copy(screen.begin() + step.top + n, screen.begin() + step.bottom + 1, screen.begin() + step.top);
        } else {
            // Source and target overlap, so a move down has to copy from the end; copying forward
            // would overwrite lines before they were read.
            std::copy_backward(screen.begin() + step.top, screen.begin() + step.bottom + 1 - n,
                               screen.begin() + step.bottom + 1);
        }
        const int fresh = step.count > 0 ? step.bottom - n + 1 : step.top;
        std::vector<std::pair<int, TerminalLine>> changed;
        for (int line = fresh; line < fresh + n; ++line) {
            randomLine(random, screen[static_cast<std::size_t>(line)]);
        }
        // Has to come before the lines are copied into the list, so that painter and comparison
        // get the same last cell.
        keepLastCell(screen);
        for (int line = fresh; line < fresh + n; ++line)
            changed.emplace_back(line, screen[static_cast<std::size_t>(line)]);
        // Only the fresh lines are passed; where the others went the painter learns from the
        // LineMove alone.
        painter_.paint(changed,
                       LineMove{step.top, step.bottom, step.count, screen[static_cast<std::size_t>(fresh)][0]});
        expectShows(screen, "after moving " + std::to_string(step.top) + "-" + std::to_string(step.bottom) + " by " +
                                std::to_string(step.count));
    }
}

TEST_P(ScreenPainting, OnlyWhatChangedIsWritten)
{
    auto screen = randomScreen(5);
    painter_.paintScreen(screen);
    expectShows(screen, "first screen");
    painter_.paintScreen(screen);
    EXPECT_EQ(painter_.take(), "") << "an unchanged screen";

    // The letter q is not among the random glyphs, so this cell is certain to change.
    screen[4][9].glyph = U'q';
    painter_.paintLine(4, screen[4]);
    const auto bytes = painter_.take();
    EXPECT_NE(bytes.find('q'), std::string::npos);
    EXPECT_LT(bytes.size(), 40u) << "one cell";
    emulator_.feed(bytes);
    expectShows(screen, "one cell changed");
}

TEST_P(ScreenPainting, CursorShownWhereAskedAndHidden)
{
    const auto screen = randomScreen(3);
    painter_.paintScreen(screen);
    painter_.placeCursor(std::make_pair(5, 7));
    const auto caps = Capabilities::ofType(GetParam().type);
    const auto shown = painter_.take();
    // The sequence that shows the cursor must be the very last, or the cursor would be seen
    // running over the screen during the drawing.
    EXPECT_EQ(shown.substr(shown.size() - caps.cnorm.size()), caps.cnorm);
    EXPECT_NE(shown.rfind(caps.cursorTo(5, 7)), std::string::npos);
    painter_.placeCursor(std::make_pair(5, 7));
    EXPECT_EQ(painter_.take(), "") << "the cursor is there already";
    painter_.placeCursor(std::nullopt);
    EXPECT_EQ(painter_.take(), caps.civis);
}

// A run is written with a repeat or an erase exactly when that is shorter
// than writing it out: xterm's repeat of one letter and its erase of up to
// nine cells are four or five bytes, with the move past an erase.
TEST(ScreenPainterRuns, RepeatAndEraseOnlyWhereTheyAreShorter)
{
    // An x run of 5 stays written out because one x and a four-byte repeat are 5 bytes too; at 6
    // the repeat wins by one byte. Nine spaces take a four-byte erase and a move such as ESC [9C,
    // 8 bytes against 9.
    struct Case {
        char32_t glyph;
        int length;
        const char* used;  // nullptr: written out
    } const cases[] = {
        {U'x', 5, nullptr}, {U'x', 6, "x\x1b[5b"}, {U'x', 12, "x\x1b[11b"}, {U' ', 4, nullptr}, {U' ', 9, "\x1b[9X"},
    };
    const auto caps = Capabilities::ofType("xterm-256color");
    for (const auto& c : cases) {
        ScreenPainter painter(caps, true);
        painter.reset(kLines, kColumns);
        // The background of dots makes a run of spaces a real change; on a blank screen it would
        // need no bytes.
        painter.paintScreen(std::vector<TerminalLine>(kLines, TerminalLine(kColumns, TerminalCell{U'.'})));
        painter.take();
        TerminalLine line(kColumns, TerminalCell{U'.'});
        // The longest run covers columns 3 to 14, so dots remain on both sides and erasing to the
        // end of the line is no way out.
        for (int x = 3; x < 3 + c.length; ++x) line[static_cast<std::size_t>(x)].glyph = c.glyph;
        painter.paintLine(2, line);
        const auto bytes = painter.take();
        const auto runLength = std::to_string(c.length);
        if (c.used) {
            EXPECT_NE(bytes.find(c.used), std::string::npos) << runLength << " of '" << char(c.glyph) << "'";
        } else {
            EXPECT_NE(bytes.find(std::string(static_cast<std::size_t>(c.length), static_cast<char>(c.glyph))),
                      std::string::npos)
                << runLength << " of '" << char(c.glyph) << "' written out";
        }
    }
}

// Erasing in colour, repeating, erasing characters, inserting and deleting
// lines, scroll regions, 256, 8 or no colours, and a terminal that wraps
// as soon as the last column is written.
INSTANTIATE_TEST_SUITE_P(Terminals, ScreenPainting,
                         ::testing::Values(PainterCase{"xterm-256color", 256}, PainterCase{"tmux-256color", 256},
                                           PainterCase{"linux", 8}, PainterCase{"vt100", 0}, PainterCase{"ansi", 8}),
                         [](const auto& info) {
                             std::string name = info.param.type;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
