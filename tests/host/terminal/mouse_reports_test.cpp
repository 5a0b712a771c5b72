// The viewer in a real terminal, given mouse reports as terminals send them:
// a press and its release in one read, a press whose release never comes.

#include <gtest/gtest.h>

#include <string>

#include "host/terminal/vterm_session.h"

namespace {

using testing_terminal::SessionOptions;
using testing_terminal::VtermSession;

constexpr const char* kHelpLine = "Een regel terug scrollen";

struct Reports {
    const char* term;
    // A left-button press at column 40, row 12, and its release.
    std::string press, release;
};

void PrintTo(const Reports& r, std::ostream* os) { *os << r.term; }

// xterm-256color decodes SGR reports; tmux-256color the X10 form.
const Reports kSgr{"xterm-256color", "\033[<0;40;12M", "\033[<0;40;12m"};
const Reports kX10{"tmux-256color", std::string("\033[M") + char(32 + 0) + char(32 + 40) + char(32 + 12),
                   std::string("\033[M") + char(32 + 3) + char(32 + 40) + char(32 + 12)};

class MouseReports : public ::testing::TestWithParam<Reports> {
protected:
    // The sample document with its help window open.
    void openHelp(VtermSession& session)
    {
        ASSERT_TRUE(session.waitForText("Regelnr:   1/237"));
        session.key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
        ASSERT_TRUE(session.waitForText(kHelpLine));
    }
    SessionOptions options() const
    {
        return SessionOptions{{TAVODOC_PROGRAM_PATH}, {{"TERM", GetParam().term}}, 25, 80, TAVODOC_EXAMPLES_DIR};
    }
    bool helpGone(VtermSession& session)
    {
        return session.waitFor([&] { return session.screenText().find(kHelpLine) == std::string::npos; });
    }
};

TEST_P(MouseReports, APressAndItsReleaseInOneReadAreAClick)
{
    VtermSession session(options());
    openHelp(session);
    session.typeRaw(GetParam().press + GetParam().release);
    EXPECT_TRUE(helpGone(session));
}

TEST_P(MouseReports, AKeyLetsGoOfAPressWhoseReleaseNeverCame)
{
    VtermSession session(options());
    openHelp(session);
    session.typeRaw(GetParam().press);
    session.settle();
    session.key(VTERM_KEY_ESCAPE);
    // The help window closes and the key is left for the command loop.
    EXPECT_TRUE(session.waitForText("Wilt U echt terug naar de KEP Desktop?", std::chrono::seconds(1)));
}

TEST_P(MouseReports, LosingTheFocusLetsGoOfAPress)
{
    VtermSession session(options());
    openHelp(session);
    session.typeRaw(GetParam().press);
    session.settle();
    session.typeRaw("\033[O");
    EXPECT_TRUE(helpGone(session));
}

INSTANTIATE_TEST_SUITE_P(Terminals, MouseReports, ::testing::Values(kSgr, kX10), [](const auto& info) {
    return std::string(info.param.term == std::string("xterm-256color") ? "Sgr" : "X10");
});

class WithoutAlternateScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(WithoutAlternateScreen, TheFarewellStandsAtTheTopOfACleanedScreen)
{
    VtermSession session(SessionOptions{{TAVODOC_PROGRAM_PATH}, {{"TERM", GetParam()}}, 25, 80, TAVODOC_EXAMPLES_DIR});
    ASSERT_TRUE(session.waitForText("Regelnr:   1/237"));
    session.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(session.waitForText("Wilt U echt terug naar de KEP Desktop?"));
    session.character('J');
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.rowText(0), "Eigenlijk nu terug naar KEP Desktop...");
    EXPECT_EQ(session.screenText().find("Wilt U echt"), std::string::npos);
    EXPECT_EQ(session.cursorPosition().first, 1);
}

INSTANTIATE_TEST_SUITE_P(Terminals, WithoutAlternateScreen, ::testing::Values("linux", "vt100"));

}  // namespace
