#include "app/viewer_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include "harness/machine_fixture.h"
#include "host/headless/headless.h"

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
    ASSERT_GE(screen.size(), 2u);
    EXPECT_THAT(screen[1], ::testing::HasSubstr("Regel op de drive"));
}

TEST(ViewerRun, ARelativePrintFileStaysInTheFolderTheProgramStartedIn)
{
    TempDir drive;
    const std::string name = "tavodoc-viewer-run-" + std::to_string(::getpid()) + ".prn";
    app::Options options;
    options.drive = drive.path();
    options.lpt1 = name;
    const auto config = app::machineConfig(options);
    ASSERT_EQ(config.lpt1->send("x").taken, 1u);
    ASSERT_EQ(config.lpt1->endJob(), pc::JobEnd::Done);
    EXPECT_FALSE(std::filesystem::exists(drive.path() / name));
    EXPECT_TRUE(std::filesystem::exists(name));
    std::filesystem::remove(name);
}

}  // namespace
