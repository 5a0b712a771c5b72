/*
 * Checks, inside the test process, where the viewer reads its document and prints, and how a run
 * ends on different displays. The first two tests build a machine configuration from the options
 * themselves; the table of cases goes through app::run, with StringOut and the captured standard
 * error holding what the run said.
 */
#include "app/viewer_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <unistd.h>

#include "app/displays.h"
#include "harness/machine_fixture.h"
#include "host/headless/headless.h"
#include "host/loop/lifecycle.h"

namespace {

using testing_pc::TempDir;

TEST(ViewerRun, TheDriveIsWhereTheViewerReadsItsDocument)
{
    TempDir drive;
    drive.write("TAVO.DOC", "Regel op de drive\r\n");
    app::Options options;
    options.drive = drive.path();
    host::HeadlessDisplay display;
    const auto screen = app::runViewerOn(display, app::machineConfig(options));
    // Checked first because the next line reads the second row, where the document's first line
    // stands.
    ASSERT_GE(screen.size(), 2u);
    EXPECT_THAT(screen[1], ::testing::HasSubstr("Regel op de drive"));
}

TEST(ViewerRun, ARelativePrintFileStaysInTheFolderTheProgramStartedIn)
{
    TempDir drive;
    // The file lands in the folder the tests run in, which other runs may share, so the PID keeps
    // their names apart.
    const std::string name = "tavodoc-viewer-run-" + std::to_string(::getpid()) + ".prn";
    app::Options options;
    options.drive = drive.path();
    options.lpt1 = name;
    const auto config = app::machineConfig(options);
    ASSERT_EQ(config.lpt1->send("x").taken, 1u);
    ASSERT_EQ(config.lpt1->endJob(), pc::JobEnd::Done);
    // The drive is a different folder from the current one, so these two checks tell which of them
    // the relative name was resolved against.
    EXPECT_FALSE(std::filesystem::exists(drive.path() / name));
    EXPECT_TRUE(std::filesystem::exists(name));
    // No TempDir covers this file, so the test removes it itself.
    std::filesystem::remove(name);
}

// A display the reader switches off at the program's first wait.
class SwitchedOffAtFirstWait : public pc::Console {
public:
    std::int64_t now() override { return 0; }
    void poll(pc::Machine&) override {}
    // The exception leaves the viewer from the middle of its wait; app::run is expected to turn it
    // into status 0 with nothing printed.
    void idle(pc::Machine&, std::int64_t) override { throw host::SwitchedOff(); }
};

// Fails before there is any display. The text comes back on standard error behind "tavodoc: ",
// with status 2.
std::unique_ptr<pc::Console> openNothing(const app::Options&) { throw host::DisplayUnavailable("no display here"); }

std::unique_ptr<pc::Console> openSwitchedOff(const app::Options&) { return std::make_unique<SwitchedOffAtFirstWait>(); }

struct RunCase {
    const char* name;
    app::Display display;
    int status;
    const char* printed;  // a line the run printed, or "" for none
    const char* error;    // what it said on standard error
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class StringOut : public app::TextOut {
public:
    void write(std::string_view text) override { text_ += text; }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

class RunOnADisplay : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunOnADisplay, EndsAsTheDisplayLetsIt)
{
    const auto& c = GetParam();
    TempDir drive;
    drive.write("TAVO.DOC", "Regel op de drive\r\n");
    app::Options options;
    options.drive = drive.path();
    // Keeps the run from opening any sound output, which these cases are not about.
    options.speaker = app::SpeakerKind::Off;
    StringOut out;
    ::testing::internal::CaptureStderr();
    const int status = app::run(c.display, options, out);
    // Compared whole, so a case with an empty error also demands that the run says nothing.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error);
    EXPECT_EQ(status, c.status);
    // An empty string stands for no output at all, which a substring check could not test, as
    // every text contains the empty string.
    if (*c.printed) {
        EXPECT_THAT(out.str(), ::testing::HasSubstr(c.printed));
    } else {
        EXPECT_EQ(out.str(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Displays, RunOnADisplay,
    ::testing::Values(
        RunCase{"HeadlessPrintsTheScreenAtItsFirstWait", *app::displayNamed("headless"), 0, "Regel op de drive", ""},
        RunCase{"ADisplayThatCannotBeHadSaysWhy", {"nothing", openNothing, true}, 2, "", "tavodoc: no display here\n"},
        RunCase{"SwitchedOffEndsAtOnceWithNothingPrinted", {"off", openSwitchedOff, true}, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
