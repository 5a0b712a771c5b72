/*
 * Runs the viewer as a separate process, mostly in an emulated terminal, and checks what comes
 * out: the text on the screen, the print file, the exit status and the terminal modes left behind.
 * A test opens a session, waits for text that shows which state the viewer is in, and only then
 * sends the next key, since nothing else keeps the two processes in step. Where the viewer is
 * expected to leave and give the terminal back, the test ends in one shared farewell check. The
 * refusals at the end need no dialogue: they compare the complete error output and the status.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "harness/machine_fixture.h"
#include "host/terminal/vterm_session.h"

namespace {

using testing_pc::TempDir;
using testing_terminal::SessionOptions;
using testing_terminal::VtermSession;
using namespace std::chrono_literals;

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string slurp(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Control flags and control characters are left out, so a difference there does not fail the
// farewell check.
bool sameModes(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag;
}

// Waits for the exit before anything else, so that the screen and the modes are read after the
// program's last output. A failed ASSERT returns from this helper only; the calling test runs on.
void expectFarewell(VtermSession& session, const termios& before, int exitStatus = 0)
{
    const auto status = session.waitExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), exitStatus);
    EXPECT_FALSE(session.alternateScreen());
    EXPECT_TRUE(session.cursorVisible());
    EXPECT_EQ(session.mouseMode(), 0);
    EXPECT_EQ(session.rowText(0), "Eigenlijk nu terug naar KEP Desktop...");
    EXPECT_TRUE(sameModes(before, session.modes()));
}

TEST(ProgramInTerminal, ReadsTheSampleDocumentAndLeavesWithEscAndJ)
{
    VtermSession session(
        SessionOptions{{TAVODOC_PROGRAM_PATH}, {{"TERM", "xterm-256color"}}, 25, 80, TAVODOC_EXAMPLES_DIR});
    const auto before = session.modesAtStart();
    ASSERT_TRUE(session.waitForText("Uitleg voor het spel TAVO"));
    ASSERT_TRUE(session.waitForText("Regelnr:   1/237"));  // loading is done
    session.key(VTERM_KEY_PAGEDOWN);
    // One page moves the counter from 1 to 23, which is 22 lines. The text stops before the total,
    // because a redrawn counter can show another total than the 237 seen after loading.
    ASSERT_TRUE(session.waitForText("Regelnr:  23/"));
    EXPECT_NE(session.screenText().find("2. Het speelbord"), std::string::npos);
    session.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(session.waitForText("Wilt U echt terug naar de KEP Desktop?"));
    session.character('J');
    expectFarewell(session, before);
}

TEST(ProgramInTerminal, PrintsTheSampleDocumentWithPAndWithCtrlP)
{
    TempDir dir;
    const auto target = dir.path() / "afdruk.prn";
    VtermSession session(SessionOptions{
        {TAVODOC_PROGRAM_PATH, "--lpt1", target.string()}, {{"TERM", "xterm-256color"}}, 25, 80, TAVODOC_EXAMPLES_DIR});
    ASSERT_TRUE(session.waitForText("Regelnr:   1/237"));
    session.character('p');
    // This wait has to come first: the title can still be on the screen from before the job and
    // would satisfy the next wait at once.
    ASSERT_TRUE(session.waitForText("Printen: TAVO.DOC"));
    ASSERT_TRUE(session.waitForText("Uitleg voor het spel TAVO", 30s));
    const auto job = slurp(target);
    // Four form feeds and a footer numbered 4 mean that the last page is ended by a form feed too.
    EXPECT_EQ(std::count(job.begin(), job.end(), '\f'), 4);
    EXPECT_NE(job.find("  Pagina  4  "), std::string::npos);
    EXPECT_EQ(job.find('\x1B'), std::string::npos);

    session.character('p', VTERM_MOD_CTRL);
    ASSERT_TRUE(session.waitForText("Printen: TAVO.DOC"));
    ASSERT_TRUE(session.waitForText("Uitleg voor het spel TAVO", 30s));
    // The second job is appended to the file, and Ctrl+P gives byte for byte what P gave.
    EXPECT_EQ(slurp(target), job + job);
    session.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(session.waitForText("Wilt U echt"));
    session.character('j');
    EXPECT_TRUE(session.waitExit());
}

// A print file past the file size limit fails its write; the session goes on.
TEST(ProgramInTerminal, APrintFilePastTheSizeLimitIsAFailedJob)
{
    TempDir dir;
    const auto target = dir.path() / "afdruk.prn";
    // The limit is set in a shell that then becomes the viewer through exec, so the viewer
    // inherits it and the session's process is the viewer itself.
    const std::string command =
        std::string("ulimit -f 1 && exec '") + TAVODOC_PROGRAM_PATH + "' --lpt1 '" + target.string() + "'";
    VtermSession session(
        SessionOptions{{"/bin/sh", "-c", command}, {{"TERM", "xterm-256color"}}, 25, 80, TAVODOC_EXAMPLES_DIR});
    const auto before = session.modesAtStart();
    ASSERT_TRUE(session.waitForText("Regelnr:   1/237"));
    session.character('p');
    ASSERT_TRUE(session.waitForText("Tijdens het printen is een fout opgetreden...", 30s));
    // The limit is one block (512 or 1024 bytes, as the shell counts them).
    EXPECT_GT(std::filesystem::file_size(target), 0u);
    EXPECT_LE(std::filesystem::file_size(target), 1024u);
    session.key(VTERM_KEY_ENTER);
    ASSERT_TRUE(session.waitForText("Uitleg voor het spel TAVO"));
    session.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(session.waitForText("Wilt U echt"));
    session.character('j');
    expectFarewell(session, before);
}

// A terminal of 40 rows holds the 25-row screen but not the taller one that R switches to, so the
// first r brings up the notice and the second one goes back.
TEST(ProgramInTerminal, UnderTheSizeNoticeOnlyRGetsThrough)
{
    VtermSession session(
        SessionOptions{{TAVODOC_PROGRAM_PATH}, {{"TERM", "xterm-256color"}}, 40, 120, TAVODOC_EXAMPLES_DIR});
    ASSERT_TRUE(session.waitForText("Regelnr:   1/237"));
    session.character('r');
    ASSERT_TRUE(session.waitForText("of druk op R voor 25 regels."));
    // Esc and J, unseen under the notice, do not end the viewer.
    session.key(VTERM_KEY_ESCAPE);
    session.character('J');
    session.settle();
    session.character('r');
    // Back at 25 rows: the redrawn counter shows the store's length.
    ASSERT_TRUE(session.waitForText("Regelnr:   1/238"));
    EXPECT_EQ(session.screenText().find("te klein"), std::string::npos);
    EXPECT_EQ(session.screenText().find("Wilt U echt"), std::string::npos);
    // With a wait of zero this only asks whether the program has ended already.
    EXPECT_FALSE(session.waitExit(std::chrono::milliseconds(0)));
}

TEST(ProgramInTerminal, MissingDocumentIsReportedBeforeTheViewerLeaves)
{
    TempDir dir;
    VtermSession session(
        SessionOptions{{TAVODOC_PROGRAM_PATH}, {{"TERM", "xterm-256color"}}, 25, 80, dir.path().string()});
    const auto before = session.modesAtStart();
    ASSERT_TRUE(session.waitForText("Bestand TAVO.DOC niet gevonden..."));
    session.key(VTERM_KEY_ENTER);
    expectFarewell(session, before, 1);
    // The directory that follows differs from run to run, so only the start of the row is
    // compared: rfind from position 0 can match nowhere else.
    EXPECT_EQ(session.rowText(1).rfind("tavodoc: no TAVO.DOC in ", 0), 0u);
}

TEST(ProgramInTerminal, RefusesWhenNotATerminal)
{
    TempDir dir;
    const auto out = dir.path() / "out", err = dir.path() / "err";
    const std::string command = std::string("cd '") + dir.path().string() + "' && '" + TAVODOC_PROGRAM_PATH +
                                "' </dev/null >'" + out.string() + "' 2>'" + err.string() + "'";
    // std::system returns a wait status, and the shell passes on the status of its last command,
    // so the 2 below is the program's own.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(slurp(out), "");
    EXPECT_EQ(slurp(err), "tavodoc: standard input and output must be a terminal\n");
}

class UnusableTerminal : public ::testing::TestWithParam<const char*> {};

TEST_P(UnusableTerminal, GivesAOneLineErrorAndStatusTwo)
{
    TempDir dir;
    VtermSession session(SessionOptions{{TAVODOC_PROGRAM_PATH}, {{"TERM", GetParam()}}, 25, 80, dir.path().string()});
    const auto status = session.waitExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 2);
    // The whole output is compared, so not even an escape sequence may go out before the refusal.
    // The terminal driver turns the newline into a carriage return and a newline.
    EXPECT_EQ(session.output(),
              std::string("tavodoc: terminal type '") + GetParam() + "' cannot show the PC's screen\r\n");
}

INSTANTIATE_TEST_SUITE_P(Types, UnusableTerminal, ::testing::Values("dumb", "no-such-terminal"), [](const auto& info) {
    std::string name = info.param;
    // GoogleTest allows no hyphen in a test name: "no-such-terminal" becomes "nosuchterminal".
    std::erase(name, '-');
    return name;
});

}  // namespace
