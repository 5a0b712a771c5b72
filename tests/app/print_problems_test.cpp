// The program in a terminal, printing through targets that fail: a CUPS
// queue the server does not have refuses the start before the screen is
// taken, and why print jobs failed is told on standard error at the end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

#include "harness/machine_fixture.h"
#include "host/cups/private_cups.h"
#include "host/terminal/vterm_session.h"

namespace {

using testing_pc::TempDir;
using testing_printers::PrivateCups;
using testing_terminal::SessionOptions;
using testing_terminal::VtermSession;
using namespace std::chrono_literals;

class PrintProblems : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program is started in this folder without a source, so it looks for TAVO.DOC there.
        // Without the copy no test would get as far as the viewer.
        std::filesystem::copy_file(std::filesystem::path(TAVODOC_EXAMPLES_DIR) / "TAVO.DOC", dir_.path() / "TAVO.DOC");
    }

    // Skipping returns from this helper only, not from the test that called it. Each caller
    // therefore has to ask IsSkipped() straight after and return by itself.
    void startCups()
    {
        cups_ = std::make_unique<PrivateCups>();
        if (!cups_->problem().empty()) GTEST_SKIP() << "no CUPS server for the CUPS tests: " << cups_->problem();
        ASSERT_TRUE(cups_->addQueue("tavo")) << cups_->clientOutput();
    }

    std::unique_ptr<VtermSession> run(const std::string& lpt1)
    {
        std::map<std::string, std::string> environment{{"TERM", "xterm-256color"}};
        // Read at the moment of the call, so a test that needs the CUPS server must start it
        // before run. A variable that is not set is left out, because a string can't be made from
        // a null pointer.
        for (const char* name : {"CUPS_SERVER", "HOME"}) {
            if (const char* value = std::getenv(name)) environment[name] = value;
        }
        return std::make_unique<VtermSession>(
            SessionOptions{{TAVODOC_PROGRAM_PATH, "--lpt1", lpt1}, environment, 25, 80, dir_.path()});
    }

    // Returns nothing because ASSERT_TRUE can only be used in a void function. The session must
    // already show the document when this is called.
    static void print(VtermSession& session, const std::string& message)
    {
        session.character('p');
        ASSERT_TRUE(session.waitForText(message));
    }

    // Esc, then J: the exit status.
    static int leave(VtermSession& session)
    {
        session.key(VTERM_KEY_ESCAPE);
        // J only counts as the answer once the question is there, so it must not be sent before
        // the text appears.
        EXPECT_TRUE(session.waitForText("Wilt U echt terug naar de KEP Desktop?"));
        session.character('J');
        const auto status = session.waitExit();
        EXPECT_TRUE(status && WIFEXITED(*status));
        // A run that was killed or did not end in time gives -1, which can't be mistaken for the 0
        // the callers expect.
        return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    }

    // The lines after the farewell, as the program wrote them.
    static std::vector<std::string> linesAfterTheFarewell(const VtermSession& session)
    {
        const std::string farewell = "Eigenlijk nu terug naar KEP Desktop...";
        const auto& output = session.output();
        std::vector<std::string> lines;
        // The output is everything the program wrote, screen drawing included, so the search takes
        // the last farewell. The rest of that line is then skipped up to its line end.
        auto at = output.rfind(farewell);
        if (at == std::string::npos) return {"(no farewell)"};
        at = output.find('\n', at);
        // Here at is the line end before the next line. For "...\r\nab\r\n" the first round takes
        // "ab\r", strips it to "ab" and moves to the final line end; nothing follows that, so the
        // loop stops without adding an empty line.
        while (at != std::string::npos && at + 1 < output.size()) {
            const auto end = output.find('\n', at + 1);
            auto line = output.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
            // The terminal turns each line end into "\r\n" on the way out, so the carriage return
            // is not part of what the program wrote.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            at = end;
        }
        return lines;
    }

    TempDir dir_;
    std::unique_ptr<PrivateCups> cups_;
};

TEST_F(PrintProblems, AQueueTheServerDoesNotHaveRefusesTheStartBeforeTheScreenIsTaken)
{
    startCups();
    if (IsSkipped()) return;
    const auto session = run("cups:ghost");
    const auto status = session->waitExit();
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 2);
    // The whole output is compared, not searched: a single control sequence for taking over the
    // screen before the message would make this fail.
    EXPECT_EQ(session->output(),
              "tavodoc: --lpt1 cups:ghost: the CUPS server has no queue 'ghost' (lpstat -e lists the queues)\r\n");
}

TEST_F(PrintProblems, AQueueThatIsThereOrAServerThatDoesNotAnswerStartsTheViewer)
{
    startCups();
    if (IsSkipped()) return;
    // "cups:" without a queue name must start as well as one that names an existing queue.
    for (const std::string lpt1 : {"cups:tavo", "cups:"}) {
        const auto session = run(lpt1);
        ASSERT_TRUE(session->waitForText("Regelnr:   1/237")) << lpt1;
        EXPECT_EQ(leave(*session), 0) << lpt1;
    }
    // With the server gone nobody can say that ghost is missing, so the same target that is
    // refused above now has to start the viewer.
    cups_->stop();
    const auto session = run("cups:ghost");
    ASSERT_TRUE(session->waitForText("Regelnr:   1/237"));
    EXPECT_EQ(leave(*session), 0);
}

TEST_F(PrintProblems, AFailedCommandIsToldWithItsStatusAtTheEnd)
{
    // cat first reads the job to its end, so the failure lies in exit status 3 alone and not in a
    // pipe that closed early.
    const auto session = run("|cat >/dev/null; exit 3");
    ASSERT_TRUE(session->waitForText("Regelnr:   1/237"));
    print(*session, "Tijdens het printen is een fout opgetreden...");
    session->key(VTERM_KEY_ENTER);
    // The message must be gone before leave sends Esc, or that key could go to the message and not
    // bring up the question.
    ASSERT_TRUE(session->waitFor([&] { return session->screenText().find("fout opgetreden") == std::string::npos; }));
    EXPECT_EQ(leave(*session), 0);
    EXPECT_EQ(linesAfterTheFarewell(*session),
              std::vector<std::string>{"tavodoc: printing failed: 'cat >/dev/null; exit 3' exited with status 3"});
}

TEST_F(PrintProblems, AQueueThatWentAwayAndAServerThatStoppedAreALineEach)
{
    startCups();
    if (IsSkipped()) return;
    const auto session = run("cups:tavo");
    ASSERT_TRUE(session->waitForText("Regelnr:   1/237"));
    // The queue is removed only after the viewer is up, so the check at the start has passed and
    // the fault first shows when printing.
    ASSERT_TRUE(cups_->client("lpadmin -x tavo"));
    print(*session, "Geen reactie: Time-out error.");
    // Any key but Esc asks the printer again.
    cups_->stop();
    // The server was stopped before this key, so the second try fails for another reason than the
    // first. That is what gives two different lines at the end.
    session->key(VTERM_KEY_ENTER);
    // Both failures show the same text. Without first waiting for the old message to vanish, the
    // next wait would be met by it at once.
    ASSERT_TRUE(session->waitFor([&] { return session->screenText().find("Time-out") == std::string::npos; }));
    ASSERT_TRUE(session->waitForText("Geen reactie: Time-out error."));
    session->key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(session->waitFor([&] { return session->screenText().find("Time-out") == std::string::npos; }));
    EXPECT_EQ(leave(*session), 0);
    EXPECT_EQ(linesAfterTheFarewell(*session),
              (std::vector<std::string>{
                  "tavodoc: printing failed: the CUPS server has no queue 'tavo' (lpstat -e lists the queues)",
                  std::string("tavodoc: printing failed: the CUPS server ") + std::getenv("CUPS_SERVER") +
                      " did not answer"}));
}

}  // namespace
