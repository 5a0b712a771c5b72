/*
 * Writes files byte by byte into a temporary directory and reads them back as lines, checking how
 * line ends, Ctrl-Z, very long lines and read errors are treated. Most tests use DosFiles
 * directly, opening a file under number 1 and calling readLine until eof. The huge file goes
 * through the Runtime instead, because only there can a trap be served while a line is being read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/machine_fixture.h"
#include "pc/bios_keys.h"
#include "pc/dos_files.h"

namespace {

using testing_pc::TempDir;

// Stops quietly at an error and returns the lines read so far, so a caller that cares has to check
// the file's state afterwards.
std::vector<std::string> readAll(pc::DosFiles& files, std::size_t maxLength = 1 << 20)
{
    std::vector<std::string> lines;
    while (!files.eof(1)) {
        std::string line;
        if (files.readLine(1, line, maxLength) != pc::FileError::None) break;
        lines.push_back(line);
    }
    return lines;
}

struct LineCase {
    const char* name;
    // A std::string and not a C string, since one case contains a zero byte.
    std::string bytes;
    std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class TextLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextLines, ReadAsDosReadsThem)
{
    TempDir dir;
    dir.write("DOC.TXT", GetParam().bytes);
    pc::DosFiles files(dir.path());
    ASSERT_EQ(files.open(1, "DOC.TXT"), pc::FileError::None);
    EXPECT_EQ(readAll(files), GetParam().lines);
    EXPECT_TRUE(files.eof(1));
    std::string line = "untouched";
    // Reading on after the last line is reported as an error of its own and not as one more empty
    // line.
    EXPECT_EQ(files.readLine(1, line, 100), pc::FileError::PastEnd);
}

// CR, LF and CR LF each end one line. In "a\r\r\nb" the first CR ends "a" and the CR LF ends an
// empty line, giving three lines. A terminator at the very end adds no empty line, and a last line
// without one still counts. Ctrl-Z ends the file wherever it stands, so bytes after it are not
// seen.
INSTANTIATE_TEST_SUITE_P(LineEnds, TextLines,
                         ::testing::Values(LineCase{"CrLf", "one\r\ntwo\r\n", {"one", "two"}},
                                           LineCase{"LoneCr", "one\rtwo\r", {"one", "two"}},
                                           LineCase{"LoneLf", "one\ntwo\n", {"one", "two"}},
                                           LineCase{"Mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                                           LineCase{"EmptyLines", "\r\n\r\nx\r\n", {"", "", "x"}},
                                           LineCase{"CrThenCrLf", "a\r\r\nb", {"a", "", "b"}},
                                           LineCase{"CtrlZEndsTheFile", "one\r\ntwo\x1Athree\r\n", {"one", "two"}},
                                           LineCase{"CtrlZAfterLastLine", "one\r\n\x1A", {"one"}},
                                           LineCase{"NoLastTerminator", "one\r\ntwo", {"one", "two"}},
                                           LineCase{"EmptyFile", "", {}}, LineCase{"OnlyCtrlZ", "\x1A\r\nnever", {}},
                                           LineCase{"KeepsEveryOtherByte",
                                                    std::string("\x1B[1m\t\x00\xFF", 7) + "\r\n",
                                                    {std::string("\x1B[1m\t\x00\xFF", 7)}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextLines, LineLongerThanTheReadBufferComesWhole)
{
    TempDir dir;
    const std::string longLine(200000, 'x');
    dir.write("LONG.TXT", longLine + "\r\nnext\r\n");
    pc::DosFiles files(dir.path());
    ASSERT_EQ(files.open(1, "LONG.TXT"), pc::FileError::None);
    // 200000 bytes are below readAll's default limit of 1 << 20, so nothing may be cut.
    EXPECT_EQ(readAll(files), (std::vector<std::string>{longLine, "next"}));
}

TEST(TextLines, OverlongLineIsCutAndTheNextLineStillRead)
{
    TempDir dir;
    dir.write("LONG.TXT", std::string(150000, 'y') + "\r\nnext");
    pc::DosFiles files(dir.path());
    ASSERT_EQ(files.open(1, "LONG.TXT"), pc::FileError::None);
    // The first 1000 bytes are kept and the other 149000 skipped up to the line end. Were they
    // left in place, they would come back as further lines before "next".
    EXPECT_EQ(readAll(files, 1000), (std::vector<std::string>{std::string(1000, 'y'), "next"}));
}

TEST(TextLines, AHugeLineIsReadWithCheckPointsOnTheWay)
{
    TempDir dir;
    dir.write("HUGE.DOC", std::string(32 << 20, 'z') + "\r\nnext\r\n");
    auto config = testing_pc::configFor(pc::Adapter::Vga);
    // The runtime looks for HUGE.DOC in this directory, so it has to be set before the TestPc is
    // built.
    config.directory = dir.path();
    testing_pc::TestPc t(config);
    int helpShown = 0;
    t.runtime.onKey([&] { ++helpShown; });
    t.runtime.keyTrap(pc::TrapState::On);
    int looks = 0;
    // F1 arrives while the line is being read: the display has been
    // looked at a hundred times since the read began.
    t.display.when([&](pc::Machine&) { return ++looks > 100; }, host::KeyPress{pc::keys::F1});
    ASSERT_EQ(t.runtime.open(1, "HUGE.DOC"), pc::FileError::None);
    std::string line;
    // This one call has to get through all 32 MiB, keeping kMaxLineLength bytes and passing over
    // the rest.
    ASSERT_EQ(t.runtime.lineInput(1, line), pc::FileError::None);
    EXPECT_EQ(line, std::string(pc::Runtime::kMaxLineLength, 'z'));
    // Checked before the next runtime call, so the handler must have run by the time the long read
    // returned.
    EXPECT_EQ(helpShown, 1);
    ASSERT_EQ(t.runtime.lineInput(1, line), pc::FileError::None);
    EXPECT_EQ(line, "next");
}

TEST(TextLines, ReadFailureIsReported)
{
    // Reading the first page of a process's own memory fails with an I/O error.
    pc::DosFiles files(".");
    // Opening succeeds; the failure shows only at the first read, and must come back as DeviceIo
    // and not as the end of the file. The path exists only on systems with a Linux-style /proc.
    ASSERT_EQ(files.open(1, "/proc/self/mem"), pc::FileError::None);
    std::string line;
    EXPECT_EQ(files.readLine(1, line, 100), pc::FileError::DeviceIo);
}

}  // namespace
