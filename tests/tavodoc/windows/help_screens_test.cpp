#include "tavodoc/windows/help_screens.h"

#include <gtest/gtest.h>

#include <cstring>

#include "harness/viewer_session.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::attribute;
using testing_pc::lines;
using testing_pc::ViewerSession;
namespace keys = pc::keys;

class HelpScreen : public ::testing::TestWithParam<int> {};

TEST_P(HelpScreen, ListsEveryKeyInItsWindow)
{
    const int rows = GetParam(), shift = rows / 2 - 12;
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    if (rows != 25) v.press(keys::character('r'));
    const auto before = v.screen().runtime.readMemory(0xB800, 0, 8000);
    v.press(keys::F1);
    for (int row = 3; row <= 22; ++row) {
        EXPECT_EQ(v.attr(row + shift, 15) >> 4, 1) << row;
        EXPECT_EQ(v.attr(row + shift, 64) >> 4, 1) << row;
        EXPECT_EQ(v.character(row + shift, 65), row == 3 ? 220 : 219) << row;
    }
    for (int column = 16; column <= 65; ++column) EXPECT_EQ(v.character(23 + shift, column), 223);
    EXPECT_EQ(v.text(4 + shift, 22, 37), "U kunt de volgende toetsen gebruiken:");
    EXPECT_EQ(v.text(21 + shift, 18, 44), "Druk op een toets om dit scherm te verlaten.");
    EXPECT_EQ(v.attr(4 + shift, 22), attribute(11, 1));
    const std::pair<const char*, const char*> list[] = {
        {"<Up>      ", "Een regel terug scrollen"},        {"<Down>    ", "Een regel verder scrollen"},
        {"<PgUp>    ", "Een pagina terug bladeren"},       {"<PgDn>    ", "Een pagina verder bladeren"},
        {"<Home>    ", "Naar het begin van de tekst"},     {"<End>     ", "Naar het einde van de tekst"},
        {"<I>nhoud  ", "Inhoudsopgave (niet aanwezig)"},   {"<P>rint   ", "Print de hele tekst uit"},
        {"<Z>oek    ", "Zoek naar een woord in de tekst"}, {"<G>eluid  ", "Schakel het geluid uit"},
        {"<R>egels  ", "Wisselen tussen 25 of 50 regels"}, {"          ", "(Alleen op EGA kaarten of hoger)"},
        {"<F1>      ", "Context gevoelige help"},          {"<Esc>     ", "Terug naar de KEP Desktop"},
    };
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(v.text(6 + i + shift, 17, 10), list[i].first) << i;
        EXPECT_EQ(v.text(6 + i + shift, 28, static_cast<int>(std::strlen(list[i].second))), list[i].second) << i;
    }
    EXPECT_EQ(v.text(5 + shift, 16, 48), std::string(48, ' '));
    EXPECT_EQ(v.text(20 + shift, 16, 48), std::string(48, ' '));
    v.press(keys::Enter);
    EXPECT_EQ(v.screen().runtime.readMemory(0xB800, 0, 8000), before);
    EXPECT_FALSE(v.machine().keyboard().peek());
    EXPECT_EQ(v.context().EERSTEREGEL, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, HelpScreen, ::testing::Values(25, 50));

TEST(HelpScreen, ShowsTheStateOfTheMoment)
{
    ViewerSession v({.adapter = pc::Adapter::Cga, .files = {{"TAVO.DOC", lines(100)}, {"TAVO.INH", "Inhoud\r\n"}}});
    v.start();
    v.press({keys::character('g'), keys::Enter});
    v.press(keys::F1);
    EXPECT_EQ(v.text(12, 28, 15), "Inhoudsopgave  ");
    EXPECT_EQ(v.text(15, 28, 22), "Schakel het geluid aan");
    EXPECT_EQ(v.text(16, 28, 31), "Wisselen tussen 25 of 25 regels");
}

TEST(HelpScreen, GrowsOutOfTheMiddleInNineSteps)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    v.machine().clearLogs();
    v.press(keys::F1);
    int shadowReads = 0;
    for (const auto& call : v.machine().interruptLog()) {
        if (call.number == 0x10 && call.before[pc::Reg::Ax] == 0x0800) ++shadowReads;
    }
    // Each step reads the cells under its top half block and its bottom row.
    int expected = 0;
    for (int i = 1; i <= 9; ++i) expected += 1 + (47 + 2 * i) - (33 - 2 * i);
    EXPECT_EQ(shadowReads, expected);
}

TEST(HelpScreen, F1WhileItIsOpenClosesItAndOpensNoOther)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    const auto before = v.screen().runtime.readMemory(0xB800, 0, 8000);
    v.press(keys::F1);
    v.takeTones();
    v.press(keys::F1);
    EXPECT_EQ(v.screen().runtime.readMemory(0xB800, 0, 8000), before);
    EXPECT_EQ(v.takeTones().size(), 6u);  // one window closed, none opened
    EXPECT_FALSE(v.machine().keyboard().peek());
}

TEST(HelpScreen, OverTheContentsWindowAndThePrintRequestTrapIsOnAfterwards)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}, {"TAVO.INH", "Hoofdstukken\r\n"}}});
    v.start();
    v.press(keys::character('i'));
    EXPECT_EQ(v.machine().userEventTrap().state(), pc::TrapState::Off);
    const auto contents = v.screen().runtime.readMemory(0xB800, 0, 8000);
    v.press(keys::F1);
    EXPECT_EQ(v.text(4, 22, 37), "U kunt de volgende toetsen gebruiken:");
    v.press(keys::Enter);
    EXPECT_EQ(v.screen().runtime.readMemory(0xB800, 0, 8000), contents);  // the contents still wait
    EXPECT_EQ(v.machine().userEventTrap().state(), pc::TrapState::On);
    v.press(keys::Enter);
    EXPECT_EQ(v.text(12, 3, 8), "Regel 11");
}

TEST(SearchHelp, OpensDuringTheSearchInputAndPassesItsKeyOn)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    v.press(keys::character('z'));
    v.press(keys::F1);
    EXPECT_EQ(v.text(12, 22, 37), "Tik iets in voor een case-insensitive");
    EXPECT_EQ(v.text(13, 25, 30), "zoekopdracht. <Esc> breekt af.");
    EXPECT_EQ(v.attr(11, 15), attribute(0, 1));
    EXPECT_EQ(v.character(11, 65), 220);
    v.press(keys::character('a'));
    EXPECT_EQ(v.text(1, 3, 9), "Zoek: a_ ");
    EXPECT_EQ(v.text(12, 3, 8), "Regel 11");
    v.press(keys::F1);
    v.press(keys::Esc);
    v.wait(1);
    EXPECT_EQ(v.text(12, 28, 25), "Er wordt niets gezocht...");
    v.press(keys::Enter);
    // The key help is back on F1 once the search has ended.
    v.press(keys::F1);
    EXPECT_EQ(v.text(4, 22, 37), "U kunt de volgende toetsen gebruiken:");
}

TEST(HelpScreens, PutTheCursorBackWhereItWas)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    v.press(keys::character('z'));
    const auto row = v.machine().video().cursorRow(), column = v.machine().video().cursorColumn();
    v.press(keys::F1);
    v.press(keys::Backspace);
    EXPECT_EQ(v.machine().video().cursorRow(), row);
    EXPECT_EQ(v.machine().video().cursorColumn(), column);
    v.press(keys::Esc);
    v.wait(1);
    v.press(keys::Enter);
    const auto r2 = v.machine().video().cursorRow(), c2 = v.machine().video().cursorColumn();
    v.press(keys::F1);
    v.press(keys::Enter);
    EXPECT_EQ(v.machine().video().cursorRow(), r2);
    EXPECT_EQ(v.machine().video().cursorColumn(), c2);
}

}  // namespace
