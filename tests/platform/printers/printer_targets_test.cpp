#include "platform/printers/printer_targets.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "harness/machine_fixture.h"

namespace {

using testing_pc::TempDir;

std::string slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FilePrinter, EachJobIsAppendedToTheFileCreatedIfMissing)
{
    TempDir dir;
    pc::FilePrinter printer(dir.path() / "LPT1.PRN");
    EXPECT_EQ(printer.status(), pc::kPrinterReady);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "LPT1.PRN"));
    EXPECT_TRUE(printer.send("first\r\n"));
    EXPECT_TRUE(printer.endJob());
    EXPECT_TRUE(printer.send("second\r\n"));
    EXPECT_TRUE(printer.endJob());
    EXPECT_EQ(slurp(dir.path() / "LPT1.PRN"), "first\r\nsecond\r\n");
}

TEST(FilePrinter, PlaceThatCannotBeWrittenIsAnIoError)
{
    TempDir dir;
    pc::FilePrinter printer(dir.path() / "no-such-folder" / "LPT1.PRN");
    EXPECT_EQ(printer.status(), pc::kPrinterReady | pc::kPrinterIoError);
    EXPECT_FALSE(printer.send("x"));
    std::filesystem::create_directory(dir.path() / "FOLDER.PRN");
    EXPECT_EQ(pc::FilePrinter(dir.path() / "FOLDER.PRN").status(), pc::kPrinterReady | pc::kPrinterIoError);
}

TEST(FilePrinter, FullDiskFailsTheWrite)
{
    pc::FilePrinter printer("/dev/full");
    EXPECT_EQ(printer.status(), pc::kPrinterReady);
    EXPECT_FALSE(printer.send("Regel 1\r\n"));
}

TEST(PipePrinter, TheCommandReceivesTheJobWhole)
{
    TempDir dir;
    const auto out = dir.path() / "spooled";
    pc::PipePrinter printer("cat > '" + out.string() + "'");
    EXPECT_EQ(printer.status(), pc::kPrinterReady);
    EXPECT_TRUE(printer.send("page one\f"));
    EXPECT_TRUE(printer.send("page two\f"));
    EXPECT_TRUE(printer.endJob());
    EXPECT_EQ(slurp(out), "page one\fpage two\f");
}

TEST(PipePrinter, CommandThatFailsFailsTheJob)
{
    pc::PipePrinter printer("cat > /dev/null; exit 3");
    EXPECT_TRUE(printer.send("x"));
    EXPECT_FALSE(printer.endJob());
    pc::PipePrinter missing("no-such-command-here");
    missing.send("x");
    EXPECT_FALSE(missing.endJob());
}

TEST(PipePrinter, CommandThatStopsReadingBreaksThePipe)
{
    std::signal(SIGPIPE, SIG_IGN);
    pc::PipePrinter printer("true");
    bool failed = false;
    const std::string page(64 * 1024, 'x');
    for (int i = 0; i < 64 && !failed; ++i) failed = !printer.send(page);
    EXPECT_TRUE(failed);
    printer.abandonJob();
}

TEST(PrinterTarget, BarPipesAnythingElseIsAFile)
{
    TempDir dir;
    EXPECT_NE(dynamic_cast<pc::PipePrinter*>(pc::printerTarget("|lp", dir.path()).get()), nullptr);
    EXPECT_NE(dynamic_cast<pc::FilePrinter*>(pc::printerTarget("out.prn", dir.path()).get()), nullptr);
}

}  // namespace
