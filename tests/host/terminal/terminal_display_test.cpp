/*
 * Runs a probe program in an emulated terminal and looks at it from both ends: the emulator shows
 * which cells, cursor and modes the program produced, and the probe's log shows which keys and
 * mouse motions reached it. The usual order is to start a Probe, call ready(), send a key, wait
 * for the log line that answers it, let the output settle and then read cells. The later tests are
 * mainly about the terminal itself: how it is given back on signals, interruption, suspension and
 * quitting, and what happens when it hangs up, stops reading or is too small.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>

#include "harness/machine_fixture.h"
#include "host/frame/cp437.h"
#include "host/terminal/capabilities.h"
#include "host/terminal/colours.h"
#include "host/terminal/vterm_session.h"
#include "pc/video.h"

namespace {

using testing_pc::TempDir;
using testing_terminal::SessionOptions;
using testing_terminal::VtermSession;

// The reference for expected colours: a VGA whose palette no test changes, while the probe alters
// its own.
const pc::Video kVga(pc::Adapter::Vga);

// An empty log: only the probe started now can write to it.
std::string freshLog(const TempDir& dir)
{
    const auto path = dir.path() / "probe.log";
    std::ofstream(path, std::ios::trunc);
    return path.string();
}

struct Probe {
    explicit Probe(std::map<std::string, std::string> environment, int rows = 25, int columns = 80,
                   const std::vector<int>& ignoredSignals = {})
        : logPath(freshLog(dir)),
          session(
              SessionOptions{{TAVODOC_PROBE_PATH, logPath}, std::move(environment), rows, columns, dir.path().string()},
              ignoredSignals)
    {
    }

    std::vector<std::string> log() const
    {
        std::vector<std::string> lines;
        std::ifstream in(logPath);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Looks through the whole log, lines from before the call included. Waiting a second time for
    // the same text therefore succeeds at once, and the order of lines is not checked.
    bool waitForLog(const std::string& line)
    {
        return session.waitFor([&] {
            const auto lines = log();
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        });
    }
    // Waits until the probe has taken the terminal and drawn its screen
    // whole: the painter hides the cursor after the frame's last row.
    void ready()
    {
        // A failed ASSERT leaves only ready(), so the calling test still goes on.
        ASSERT_TRUE(waitForLog("ready"));
        ASSERT_TRUE(session.waitFor([&] { return session.alternateScreen() && !session.cursorVisible(); }));
        session.settle();
    }

    // The order of these members matters. The log path needs the directory and the session needs
    // the path; on destruction the session goes first, while the directory still exists.
    TempDir dir;
    std::string logPath;
    VtermSession session;
};

using Env = std::map<std::string, std::string>;

// With 24-bit colour the cells hold RGB values, which can be compared with the VGA palette
// directly.
Env trueColour() { return {{"TERM", "vte-256color"}, {"COLORTERM", "truecolor"}}; }

// The DAC has levels from 0 to 63 and the terminal 0 to 255, so a difference of one is left for
// rounding. The type is asserted first because the red, green and blue fields mean nothing in an
// indexed colour.
void expectRgb(const VTermColor& colour, pc::Rgb expected, const std::string& where)
{
    ASSERT_TRUE(VTERM_COLOR_IS_RGB(&colour)) << where;
    EXPECT_NEAR(colour.rgb.red, host::terminal::eightBit(expected.r), 1) << where;
    EXPECT_NEAR(colour.rgb.green, host::terminal::eightBit(expected.g), 1) << where;
    EXPECT_NEAR(colour.rgb.blue, host::terminal::eightBit(expected.b), 1) << where;
}

// Codes 0 and 255 look blank on a PC and are expected as spaces.
char32_t expectedGlyph(int code)
{
    return code == 0 || code == 255 ? U' ' : host::cp437ToUnicode(static_cast<std::uint8_t>(code));
}

// The probe's screen holds the 256 codes from row 0 on, 80 to a row: code 219 is at row 2, column
// 59. The colour pairs start at row 5, one row for a background and five columns for a foreground,
// so colour 6 on 0 is at row 5, column 30.
TEST(TerminalDisplay, EveryCodeAndColourPairAsTheVideoMemoryHoldsThem)
{
    Probe probe(trueColour());
    probe.ready();
    const auto& s = probe.session;
    for (int code = 0; code < 256; ++code) {
        const auto cell = s.cell(code / 80, code % 80);
        EXPECT_EQ(cell.glyph, expectedGlyph(code)) << "code " << code;
        expectRgb(s.rgb(cell.foreground), kVga.colour(7), "code " + std::to_string(code));
    }
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < 16; ++foreground) {
            const auto cell = s.cell(5 + background, foreground * 5);
            const auto where = std::to_string(foreground) + " on " + std::to_string(background);
            // A letter in its own background colour cannot be seen, so a space is expected there
            // and its foreground is not compared.
            EXPECT_EQ(cell.glyph, foreground == background ? U' ' : static_cast<char32_t>('A' + foreground)) << where;
            if (foreground != background) expectRgb(cell.foreground, kVga.colour(foreground), where);
            expectRgb(cell.background, kVga.colour(background), where);
        }
    }
    EXPECT_TRUE(s.alternateScreen());
    EXPECT_FALSE(s.cursorVisible());
}

TEST(TerminalDisplay, TwoHundredFiftySixColoursUseTheNearestCubeEntries)
{
    Probe probe(Env{{"TERM", "xterm-256color"}});
    probe.ready();
    // Starts at 1, because row 5 has background 0 and colour 0 on it is blank.
    for (int foreground = 1; foreground < 16; ++foreground) {
        const auto cell = probe.session.cell(5, foreground * 5);
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.foreground));
        EXPECT_EQ(cell.foreground.indexed.idx, host::terminal::cubeIndex(kVga.colour(foreground))) << foreground;
    }
    // Brown stays brown.
    EXPECT_EQ(probe.session.cell(5, 30).foreground.indexed.idx, 130);
}

// Colours keep their names, not their numbers: the PC's red is 4, the ANSI red is 1. The upper
// eight are told apart by bold.
TEST(TerminalDisplay, EightColourTerminalGetsTheAnsiColoursByName)
{
    Probe probe(Env{{"TERM", "xterm"}});
    probe.ready();
    for (int foreground = 1; foreground < 16; ++foreground) {
        const auto cell = probe.session.cell(6, foreground * 5);
        if (foreground == 1) continue;  // blue on blue is blank
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.foreground)) << foreground;
        // An emulator may report a bold colour by its bright index, 8 higher, so only the base
        // colour is compared here and the brightness through bold below.
        EXPECT_EQ(cell.foreground.indexed.idx % 8, host::terminal::ansiIndex(foreground) % 8) << foreground;
        EXPECT_EQ(cell.bold, foreground >= 8) << foreground;
    }
}

TEST(TerminalDisplay, PlainAsciiWhereTheLocaleIsNotUtf8)
{
    Probe probe(Env{{"TERM", "xterm-256color"}, {"LANG", "C"}, {"LC_ALL", "C"}});
    probe.ready();
    const auto& s = probe.session;
    EXPECT_EQ(s.cell(0, 24).glyph, U'^');
    EXPECT_EQ(s.cell(0, 25).glyph, U'v');
    // Row 2 begins with code 160, hence the subtraction. These are the full block, a double
    // corner, a single horizontal and a double vertical line, each replaced by the nearest ASCII
    // sign.
    EXPECT_EQ(s.cell(2, 219 - 160).glyph, U'#');
    EXPECT_EQ(s.cell(2, 201 - 160).glyph, U'+');
    EXPECT_EQ(s.cell(2, 196 - 160).glyph, U'-');
    EXPECT_EQ(s.cell(2, 186 - 160).glyph, U'|');
    EXPECT_EQ(s.cell(0, 'A').glyph, U'A');
    // The loop variable has to be unsigned: as a signed char, a byte from 0x80 up would be
    // negative and pass the comparison.
    for (unsigned char byte : s.output()) ASSERT_LT(byte, 0x80) << "a byte beyond ASCII reached the terminal";
}

// A cell in 24-bit colour carries its own RGB value, so text already on the screen has to be
// written again when the palette changes.
TEST(TerminalDisplay, PaletteChangesShowInTwentyFourBitColour)
{
    Probe probe(trueColour());
    probe.ready();
    probe.session.character('p');
    ASSERT_TRUE(probe.waitForLog("palette"));
    probe.session.settle();
    expectRgb(probe.session.cell(5, 30).foreground, pc::Rgb{63, 0, 0}, "brown after the DAC write");
}

TEST(TerminalDisplay, BitSevenBlinksOrBrightensTheBackground)
{
    Probe probe(trueColour());
    probe.ready();
    // Row 14 starts with eight cells that have attribute bit 7 set, one for each of the
    // backgrounds 0 to 7.
    for (int background = 0; background < 8; ++background) EXPECT_TRUE(probe.session.cell(14, background).blink);
    probe.session.character('b');
    ASSERT_TRUE(probe.waitForLog("bright"));
    probe.session.settle();
    for (int background = 0; background < 8; ++background) {
        const auto cell = probe.session.cell(14, background);
        EXPECT_FALSE(cell.blink);
        // The same bit now adds 8 to the background: column 1, which blinked on blue, is steady on
        // colour 9.
        expectRgb(cell.background, kVga.colour(8 + background), "bright background " + std::to_string(background));
    }
}

TEST(TerminalDisplay, CursorOnlyWhenThePcShowsItAtItsPlace)
{
    Probe probe(Env{{"TERM", "xterm-256color"}}, 30, 100);
    probe.ready();
    EXPECT_FALSE(probe.session.cursorVisible());
    probe.session.character('c');
    ASSERT_TRUE(probe.waitForLog("cursor"));
    probe.session.settle();
    EXPECT_TRUE(probe.session.cursorVisible());
    // The 80 by 25 screen stands centred: 10 columns and 2 rows from the edges.
    EXPECT_EQ(probe.session.cursorPosition(), std::make_pair(2 + 19, 10 + 9));
    // Row 5, column 5 of the PC's screen is colour 1 on black, and its letter is 'A' + 1.
    EXPECT_EQ(probe.session.cell(2 + 5, 10 + 5).glyph, U'B');
}

TEST(TerminalDisplay, BorderColourAroundTheScreen)
{
    // 27 by 90 leaves one row above and below the PC's screen and five columns at either side.
    // Cells (0, 0) and (26, 89) are therefore border, and (1, 5) is the PC's first cell.
    Probe probe(trueColour(), 27, 90);
    probe.ready();
    expectRgb(probe.session.cell(0, 0).background, kVga.colour(0), "black border");
    probe.session.character('o');
    ASSERT_TRUE(probe.waitForLog("border"));
    probe.session.settle();
    expectRgb(probe.session.cell(0, 0).background, kVga.colour(1), "blue border");
    expectRgb(probe.session.cell(26, 89).background, kVga.colour(1), "blue border");
    expectRgb(probe.session.cell(1, 5).foreground, kVga.colour(7), "the screen itself");
}

// The logged line holds the character code and then the scan code, both in hexadecimal: J is 4A
// with 24. Keys without a character, such as F1, have 00 first.
struct KeyCase {
    const char* name;
    std::function<void(VtermSession&)> press;
    const char* logged;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class TerminalKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TerminalKeys, ArriveAsBiosCodes)
{
    Probe probe(Env{{"TERM", "xterm-256color"}});
    probe.ready();
    GetParam().press(probe.session);
    EXPECT_TRUE(probe.waitForLog(GetParam().logged)) << ::testing::PrintToString(probe.log());
}

// Some cases are less plain than they look. Esc is also the first byte of the sequences for arrows
// and function keys, so the display has to recognise one that stands alone. The accented letter
// arrives as its code page 437 value, 82, with scan code 00. Ctrl+P is not logged as a key at all.
INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalKeys,
    ::testing::Values(
        KeyCase{"F1", [](VtermSession& s) { s.key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1))); }, "key 00 3B"},
        KeyCase{"F12", [](VtermSession& s) { s.key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(12))); }, "key 00 86"},
        KeyCase{"Up", [](VtermSession& s) { s.key(VTERM_KEY_UP); }, "key 00 48"},
        KeyCase{"Down", [](VtermSession& s) { s.key(VTERM_KEY_DOWN); }, "key 00 50"},
        KeyCase{"Left", [](VtermSession& s) { s.key(VTERM_KEY_LEFT); }, "key 00 4B"},
        KeyCase{"PgDn", [](VtermSession& s) { s.key(VTERM_KEY_PAGEDOWN); }, "key 00 51"},
        KeyCase{"PgUp", [](VtermSession& s) { s.key(VTERM_KEY_PAGEUP); }, "key 00 49"},
        KeyCase{"Home", [](VtermSession& s) { s.key(VTERM_KEY_HOME); }, "key 00 47"},
        KeyCase{"End", [](VtermSession& s) { s.key(VTERM_KEY_END); }, "key 00 4F"},
        KeyCase{"Del", [](VtermSession& s) { s.key(VTERM_KEY_DEL); }, "key 00 53"},
        KeyCase{"Enter", [](VtermSession& s) { s.key(VTERM_KEY_ENTER); }, "key 0D 1C"},
        KeyCase{"Backspace", [](VtermSession& s) { s.key(VTERM_KEY_BACKSPACE); }, "key 08 0E"},
        KeyCase{"Tab", [](VtermSession& s) { s.key(VTERM_KEY_TAB); }, "key 09 0F"},
        KeyCase{"EscAlone", [](VtermSession& s) { s.key(VTERM_KEY_ESCAPE); }, "key 1B 01"},
        KeyCase{"AltX", [](VtermSession& s) { s.character('x', VTERM_MOD_ALT); }, "key 00 2D"},
        KeyCase{"CtrlA", [](VtermSession& s) { s.character('a', VTERM_MOD_CTRL); }, "key 01 1E"},
        // No XON/XOFF flow control: the PC gets them.
        KeyCase{"CtrlS", [](VtermSession& s) { s.character('s', VTERM_MOD_CTRL); }, "key 13 1F"},
        KeyCase{"CtrlQ", [](VtermSession& s) { s.character('q', VTERM_MOD_CTRL); }, "key 11 10"},
        KeyCase{"LetterJ", [](VtermSession& s) { s.character('J'); }, "key 4A 24"},
        KeyCase{"Digit", [](VtermSession& s) { s.character('7'); }, "key 37 08"},
        KeyCase{"AccentedLetter", [](VtermSession& s) { s.character(U'\u00E9'); }, "key 82 00"},
        KeyCase{"CtrlPIsPrintScreen", [](VtermSession& s) { s.character('p', VTERM_MOD_CTRL); }, "print-screen"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalMouse, SgrReportsBecomeMickeys)
{
    Probe probe(Env{{"TERM", "xterm-256color"}});
    probe.ready();
    auto& s = probe.session;
    // Code 35 is a move with no button held. The first report only sets the starting point for the
    // next one.
    s.typeRaw("\033[<35;10;5M");
    s.typeRaw("\033[<35;12;6M");
    // From 10;5 to 12;6 is two columns and one row. A column counts 8 mickeys and a row 16, which
    // makes 16 and 16.
    EXPECT_TRUE(probe.waitForLog("motion 16 16"));
    s.typeRaw("\033[<0;12;6M");
    EXPECT_TRUE(probe.waitForLog("buttons 1"));
    s.typeRaw("\033[<0;12;6m");
    EXPECT_TRUE(probe.waitForLog("buttons 0"));
    // Codes 65 and 64 are the wheel, down and up. A notch arrives as a vertical motion of one row,
    // 16 mickeys, with no button.
    s.typeRaw("\033[<65;12;6M");
    EXPECT_TRUE(probe.waitForLog("motion 0 16"));
    s.typeRaw("\033[<64;12;6M");
    EXPECT_TRUE(probe.waitForLog("motion 0 -16"));
}

TEST(TerminalMouse, ReportsFromTheRowsOfATallTerminalMoveThePointerToo)
{
    // ncurses keeps no screen of its own here: reports far below any
    // size it would assume still count.
    Probe probe(Env{{"TERM", "xterm-256color"}}, 60, 132);
    probe.ready();
    auto& s = probe.session;
    // Rows 50 and 58 lie below the centred PC screen, yet the move counts: one column is 8 and
    // eight rows are 128.
    s.typeRaw("\033[<35;100;50M");
    s.typeRaw("\033[<35;101;58M");
    EXPECT_TRUE(probe.waitForLog("motion 8 128")) << ::testing::PrintToString(probe.log());
}

class TerminalMouseModes : public ::testing::TestWithParam<const char*> {};

// Here the emulator writes the reports itself, in whatever form the program switched on, so
// enabling and decoding have to agree for both terminal types.
TEST_P(TerminalMouseModes, AnyMotionTrackingThroughTheEmulator)
{
    Probe probe(Env{{"TERM", GetParam()}});
    probe.ready();
    auto& s = probe.session;
    EXPECT_EQ(s.mouseMode(), VTERM_PROP_MOUSE_MOVE);
    // The arguments are row and column: three columns to the right on the same row make 24
    // mickeys.
    s.mouseMove(10, 10);
    s.mouseMove(10, 13);
    EXPECT_TRUE(probe.waitForLog("motion 24 0")) << ::testing::PrintToString(probe.log());
    // libvterm's button 3 is the right one, which is bit 1 of the PC's button mask and is logged
    // as 2.
    s.mouseButton(3, true);
    EXPECT_TRUE(probe.waitForLog("buttons 2"));
    s.mouseButton(3, false);
    EXPECT_TRUE(probe.waitForLog("buttons 0"));
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalMouseModes, ::testing::Values("xterm-256color", "tmux-256color"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

// Compares the flags and control characters one by one; a termios also holds line speeds and
// possibly padding, which a comparison of raw memory would take in.
bool sameModes(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// Main screen, cursor on, mouse off, keypad-transmit mode off, modes back.
void expectTerminalGivenBack(const VtermSession& session, const termios& before)
{
    EXPECT_FALSE(session.alternateScreen());
    EXPECT_TRUE(session.cursorVisible());
    EXPECT_EQ(session.mouseMode(), 0);
    // The sequences are those of xterm-256color, so this check fits only a probe started with that
    // TERM.
    const auto xterm = host::terminal::Capabilities::ofType("xterm-256color");
    // Searched from the end of the output: however often the mode was switched, the last switch
    // has to be off.
    EXPECT_GT(session.output().rfind(xterm.rmkx), session.output().rfind(xterm.smkx));
    EXPECT_TRUE(sameModes(before, session.modes()));
}

// Test names may hold only letters, digits and underscores. Real-time signals have no
// abbreviation, so SIGRTMIN + 5 becomes "RTMIN5", while SIGTERM gives "TERM".
std::string signalName(int number)
{
    if (number >= SIGRTMIN) return "RTMIN" + std::to_string(number - SIGRTMIN);
    return sigabbrev_np(number);
}

class TerminalSignals : public ::testing::TestWithParam<int> {};

TEST_P(TerminalSignals, RestoreTheTerminalAndEndByTheSignal)
{
    Probe probe(Env{{"TERM", "xterm-256color"}});
    const auto before = probe.session.modesAtStart();
    probe.ready();
    // Shows that the program did change the modes; otherwise finding them restored later would
    // prove nothing.
    EXPECT_FALSE(sameModes(before, probe.session.modes()));
    ::kill(probe.session.pid(), GetParam());
    const auto status = probe.session.waitExit();
    ASSERT_TRUE(status);
    // An ordinary exit after cleaning up is not enough: a parent such as a shell must see that the
    // signal ended the process.
    EXPECT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), GetParam());
    expectTerminalGivenBack(probe.session, before);
}

// Every signal whose default action ends the process: the usual ones, the
// crashes, and the rest (timers, user signals, real-time signals).
INSTANTIATE_TEST_SUITE_P(Signals, TerminalSignals,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL,
                                           SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGTRAP, SIGSYS, SIGXCPU,
                                           SIGSTKFLT, SIGPWR, SIGIO, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX),
                         [](const auto& info) { return signalName(info.param); });

// The kernel tells only the terminal's session leader that it hung up; a
// program under nohup, or started by a shell that does not pass the hang-up
// on, must still end rather than spin on a terminal that is gone.
TEST(TerminalDisplay, ATerminalThatHungUpEndsTheRunEvenWithTheHangUpIgnored)
{
    // The probe starts with SIGHUP ignored, as under nohup.
    Probe probe(Env{{"TERM", "xterm-256color"}}, 25, 80, {SIGHUP});
    probe.ready();
    probe.session.hangUp();
    const auto status = probe.session.waitExitUnread();
    ASSERT_TRUE(status) << "the program still runs on a terminal that hung up";
    EXPECT_TRUE(WIFSIGNALED(*status));
    // An ignored signal ends nothing, so the program has to notice the lost terminal itself and
    // set the signal back to its default before it can die by it.
    EXPECT_EQ(WTERMSIG(*status), SIGHUP);
}

TEST(TerminalDisplay, CtrlCStillInterrupts)
{
    Probe probe(Env{{"TERM", "xterm-256color"}});
    const auto before = probe.session.modesAtStart();
    probe.ready();
    // Flow control is off so that Ctrl+S and Ctrl+Q arrive as keys, but Ctrl+C must keep its usual
    // effect.
    EXPECT_EQ(probe.session.modes().c_iflag & IXON, 0u);
    probe.session.character('c', VTERM_MOD_CTRL);
    const auto status = probe.session.waitExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGINT);
    expectTerminalGivenBack(probe.session, before);
}

// The probe leads its own session, where nothing could continue a stopped
// process, so the kernel lets it run on: the terminal is given back, then
// taken over and drawn again.
TEST(TerminalDisplay, CtrlZGivesTheTerminalBackAndTakesItAgainOnContinuing)
{
    Probe probe(Env{{"TERM", "xterm-256color"}});
    probe.ready();
    const auto xterm = host::terminal::Capabilities::ofType("xterm-256color");
    // Marks the end of the output so far; the searches below start here and cannot find sequences
    // from the start of the run.
    const auto taken = probe.session.output().size();
    probe.session.character('z', VTERM_MOD_CTRL);
    EXPECT_TRUE(
        probe.session.waitFor([&] { return probe.session.output().find(xterm.rmcup, taken) != std::string::npos; }));
    // Searches for smcup only behind the rmcup, which proves the order: first given back, then
    // taken again.
    EXPECT_TRUE(probe.session.waitFor([&] {
        const auto given = probe.session.output().find(xterm.rmcup, taken);
        return given != std::string::npos && probe.session.output().find(xterm.smcup, given) != std::string::npos;
    }));
    probe.session.settle();
    EXPECT_TRUE(probe.session.alternateScreen());
    // The block of B in row 5 shows that the whole screen was drawn again, not just the alternate
    // screen entered.
    EXPECT_NE(probe.session.rowText(5).find("BBBBB"), std::string::npos);
    probe.session.character('k');
    EXPECT_TRUE(probe.waitForLog("key 6B 25"));
}

TEST(TerminalDisplay, ATerminalThatStopsReadingDelaysTheScreenNotTheSignal)
{
    Probe probe(Env{{"TERM", "xterm-256color"}});
    const auto before = probe.session.modesAtStart();
    probe.ready();
    probe.session.character('f');
    ASSERT_TRUE(probe.waitForLog("flood"));
    // From here on nothing reads the terminal, until its buffer is full
    // and the program's output waits.
    ASSERT_TRUE(testing_terminal::eventually([&] { return !probe.session.programCanWrite(); }));
    ::kill(probe.session.pid(), SIGTERM);
    const auto status = probe.session.waitExitUnread();
    ASSERT_TRUE(status) << "a full terminal held the program";
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGTERM);
    // Only the modes are compared. The output is no longer read, so the emulator cannot show a
    // return to the main screen.
    EXPECT_TRUE(sameModes(before, probe.session.modes()));
}

TEST(TerminalDisplay, TooSmallTerminalShowsTheNoticeUntilItIsLargeEnough)
{
    Probe probe(Env{{"TERM", "xterm-256color"}}, 20, 70);
    ASSERT_TRUE(probe.waitForLog("ready"));
    ASSERT_TRUE(probe.session.waitForText("Het venster is te klein."));
    // The notice gives columns before rows, while the probe is started with rows first: 20, 70
    // reads as 70 x 20.
    EXPECT_TRUE(probe.session.waitForText("Nodig: 80 x 25 tekens, nu: 70 x 20."));
    // Only R reaches the program meanwhile.
    probe.session.character('k');
    probe.session.character('R');
    EXPECT_TRUE(probe.waitForLog("key 52 13"));
    // The k went before the R, so it would show by now.
    const auto log = probe.log();
    EXPECT_EQ(std::find(log.begin(), log.end(), "key 6B 25"), log.end());
    probe.session.resize(25, 80);
    // The PC's screen has to appear after the resize alone, without a key.
    EXPECT_TRUE(probe.session.waitFor([&] { return probe.session.rowText(5).find("BBBBB") != std::string::npos; }));
    probe.session.settle();
    EXPECT_EQ(probe.session.screenText().find("te klein"), std::string::npos);
}

TEST(TerminalDisplay, FiftyRowsNeedATallerTerminal)
{
    // 40 rows are enough for the first screen of 25, so the notice can only come from the switch
    // to 50.
    Probe probe(Env{{"TERM", "xterm-256color"}}, 40, 80);
    probe.ready();
    probe.session.character('r');
    ASSERT_TRUE(probe.waitForLog("rows 50"));
    EXPECT_TRUE(probe.session.waitForText("Nodig: 80 x 50 tekens, nu: 80 x 40."));
    probe.session.resize(50, 80);
    // At exactly 50 rows there is no margin, so row 5 of the PC is row 5 of the terminal.
    EXPECT_TRUE(probe.session.waitFor([&] { return probe.session.rowText(5).find("BBBBB") != std::string::npos; }));
}

// The one probe run here that ends without a signal, so an exit with status 0 is expected.
TEST(TerminalDisplay, QuitLeavesTheTerminalAsItWas)
{
    Probe probe(Env{{"TERM", "xterm-256color"}});
    const auto before = probe.session.modesAtStart();
    probe.ready();
    probe.session.character('q');
    const auto status = probe.session.waitExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_FALSE(probe.session.alternateScreen());
    EXPECT_TRUE(sameModes(before, probe.session.modes()));
}

}  // namespace
