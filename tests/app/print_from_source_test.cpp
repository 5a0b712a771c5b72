// A document printed from a disk image or an archive is the same print job,
// byte for byte, as the same document printed from a folder.

#include <gtest/gtest.h>

#include "app/viewer_run.h"
#include "doubles/recording_printer.h"
#include "harness/machine_fixture.h"
#include "host/archives/archive_source.h"
#include "host/drives/disk_images.h"
#include "host/drives/source.h"
#include "host/headless/headless.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::kSecond;
using testing_pc::TempDir;

// What the printer receives when the reader presses P once the document
// has loaded.
std::string printedFrom(const host::drives::SourceRequest& request)
{
    auto source = host::drives::openSource(request, host::drives::archiveSupport());
    auto printer = std::make_shared<doubles::RecordingPrinter>();
    pc::MachineConfig config;
    config.drive = source.drive;
    config.lpt1 = printer;
    host::HeadlessDisplay display;
    display.at(5 * kSecond, host::KeyPress{pc::keys::character('p')});
    display.setIdleAllowance(3600 * kSecond);
    app::runViewerOn(display, config);
    EXPECT_EQ(printer->endedJobs, 1);
    return printer->received;
}

TEST(PrintFromSource, AnImageAndAnArchivePrintWhatTheFolderPrints)
{
    TempDir dir;
    const auto document = testing_drives::slurp(std::filesystem::path(TAVODOC_EXAMPLES_DIR) / "TAVO.DOC");
    testing_drives::makeFatImage(dir.path() / "kep.img", 720, {{"KEP/SPEL.DOC", document}});
    testing_drives::packWith(dir.path(), "zip -q " + testing_drives::shellQuoted(dir.path() / "kep.zip"),
                             {{"KEP/SPEL.DOC", document}});
    const auto fromFolder = printedFrom({TAVODOC_EXAMPLES_DIR, "", std::nullopt});
    ASSERT_GT(fromFolder.size(), document.size() / 2);
    EXPECT_EQ(printedFrom({dir.path() / "kep.img", "kep\\spel.doc", std::nullopt}), fromFolder);
    EXPECT_EQ(printedFrom({dir.path() / "kep.zip", "KEP/SPEL.DOC", std::nullopt}), fromFolder);
}

}  // namespace
