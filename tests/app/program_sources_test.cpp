// tavodoc SOURCE [NAME] as a reader runs it: every kind of source opened
// headless with the sample document's first screen, the errors of each
// with one line and exit status 2, and a missing document with the PC's
// own message and exit status 1.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "app/program_run.h"
#include "harness/machine_fixture.h"
#include "host/drives/disk_images.h"

namespace {

using ::testing::HasSubstr;
using testing_app::runProgram;
using testing_drives::DosFile;
using testing_drives::shellQuoted;
using testing_pc::TempDir;

std::string sample(const char* name)
{
    return testing_drives::slurp(std::filesystem::path(TAVODOC_EXAMPLES_DIR) / name);
}

// Counts only lines that are closed by a line end: "a\nb" gives just "a", and an empty text gives
// no lines. A size of 1 therefore also proves that the line was ended.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (auto end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start))
        lines.push_back(text.substr(start, end - start));
    return lines;
}

struct SourceCase {
    const char* name;
    // Makes the source in the folder; gives the arguments that name it.
    std::function<std::vector<std::string>(const TempDir&)> make;
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class Sources : public ::testing::TestWithParam<SourceCase> {};

// Every kind of source must lead to the same first screen, so the rows differ only in how the
// sample is packed and named. The program runs in the temporary folder, which lets the rows use
// relative names.
TEST_P(Sources, OpenHeadlessWithTheDocumentsFirstScreen)
{
    TempDir dir;
    const auto arguments = GetParam().make(dir);
    std::vector<std::string> command{"--display", "headless"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto run = runProgram(command, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto screen = linesOf(run.out);
    // Stops the test before screen[24] is read from a shorter output. The dump has to be exactly
    // the 25 rows of the screen.
    ASSERT_EQ(screen.size(), 25u) << run.out;
    EXPECT_THAT(screen[0], HasSubstr("Uitleg voor het spel TAVO"));
    EXPECT_THAT(screen[4], HasSubstr("een bordspel voor twee denkers"));
    EXPECT_THAT(screen[24], HasSubstr("Regelnr:   1/"));
}

// The sample document and its .INH companion under another name. The folder is put straight before
// the stem, so it must be empty or end in a slash: "SPEL/" and "SPEL" give SPEL/SPEL.DOC and
// SPEL/SPEL.INH.
std::vector<DosFile> sampleAs(const std::string& folder, const std::string& stem)
{
    return {{folder + stem + ".DOC", sample("TAVO.DOC")}, {folder + stem + ".INH", sample("TAVO.INH")}};
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Sources,
    ::testing::Values(
        SourceCase{"folder",
                   [](const TempDir& d) {
                       d.write("TAVO.DOC", sample("TAVO.DOC"));
                       return std::vector<std::string>{"."};
                   }},
        SourceCase{"document_of_any_name",
                   [](const TempDir& d) {
                       std::filesystem::create_directory(d.path() / "kep");
                       d.write("kep/uitleg.doc", sample("TAVO.DOC"));
                       return std::vector<std::string>{"kep/uitleg.doc"};
                   }},
        SourceCase{"floppy_1440k",
                   [](const TempDir& d) {
                       testing_drives::makeFatImage(d.path() / "kep.img", 1440, sampleAs("", "TAVO"));
                       return std::vector<std::string>{"kep.img"};
                   }},
        SourceCase{"floppy_360k",
                   [](const TempDir& d) {
                       // The file is stored as SPEL/SPEL.DOC but asked for as spel\spel.doc, so
                       // the lookup must ignore case and take a backslash as separator.
                       testing_drives::makeFatImage(d.path() / "kep.ima", 360, sampleAs("SPEL/", "SPEL"));
                       return std::vector<std::string>{"kep.ima", "spel\\spel.doc"};
                   }},
        SourceCase{"hard_disk_fat16",
                   [](const TempDir& d) {
                       const auto disk = d.path() / "disk.img";
                       // The disk is 49152 sectors of 512 bytes. Partition 1 takes sectors 2048 to
                       // 4095 and is not a FAT one; partition 2 starts at 4096 and takes the rest.
                       testing_drives::run("truncate -s 24M " + shellQuoted(disk));
                       testing_drives::run("printf 'start=2048,type=83,size=2048\\nstart=4096,type=6\\n' | sfdisk -q " +
                                           shellQuoted(disk));
                       // The offset is in sectors and must equal the start of partition 2. The
                       // size is in blocks of 1024 bytes: 20000 of them are 40000 sectors, ending
                       // at 44096, inside the disk.
                       testing_drives::run("mkfs.fat -F 16 --offset 4096 " + shellQuoted(disk) + " 20000");
                       // The same start again, this time in bytes: 4096 * 512 = 2097152. The three
                       // numbers have to change together.
                       testing_drives::copyInto(disk, 4096 * 512ULL, sampleAs("KEP/1995/", "SPEL"));
                       return std::vector<std::string>{"--partition", "2", "disk.img", "KEP/1995/SPEL.DOC"};
                   }},
        SourceCase{"long_name_and_deleted_entry",
                   [](const TempDir& d) {
                       testing_drives::makeFatImage(
                           d.path() / "lfn.img", 1440,
                           {{"Uitleg van het spel.doc", sample("TAVO.DOC")}, {"WEG.DOC", "weg\r\n"}});
                       // Deleting only marks the directory entry as free and leaves it in place,
                       // so the reader has to step over it.
                       testing_drives::run("mdel -i " + shellQuoted(d.path() / "lfn.img") + " ::WEG.DOC");
                       // Asks for the long-named file by the short 8.3 alias that FAT stores
                       // beside it, the name a DOS program would see.
                       return std::vector<std::string>{"lfn.img", "UITLEG~1.DOC"};
                   }},
        SourceCase{"zip",
                   [](const TempDir& d) {
                       testing_drives::packWith(d.path(), "zip -q " + shellQuoted(d.path() / "kep.zip"),
                                                sampleAs("SPEL/", "SPEL"));
                       return std::vector<std::string>{"kep.zip", "SPEL\\SPEL.DOC"};
                   }},
        SourceCase{"lha",
                   [](const TempDir& d) {
                       // The archive comes from the test's own helper, so no LHA packer is needed
                       // on the machine. The document is asked for in small letters with a forward
                       // slash.
                       d.write("KEP.LZH", testing_drives::lhaArchive(sampleAs("SPEL/", "SPEL")));
                       return std::vector<std::string>{"KEP.LZH", "spel/spel.doc"};
                   }},
        SourceCase{"iso",
                   [](const TempDir& d) {
                       // -J and -R add the Joliet and Rock Ridge names to the plain ISO 9660 ones,
                       // so the image holds several sets of names for the same files.
                       testing_drives::packWith(d.path(),
                                                "xorriso -as mkisofs -J -R -o " + shellQuoted(d.path() / "kep.iso"),
                                                sampleAs("SPEL/", "SPEL"), false);
                       return std::vector<std::string>{"kep.iso", "SPEL/SPEL.DOC"};
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    std::function<std::vector<std::string>(const TempDir&)> make;
    std::string line;  // what stderr says, after "tavodoc: "; the folder is "DIR"
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class Errors : public ::testing::TestWithParam<ErrorCase> {};

// Nothing may reach standard output, since the error has to come before the PC shows a screen.
// Only the first line on standard error is compared in full; one further line may follow it.
TEST_P(Errors, EndWithOneLineAndStatusTwoBeforeAnythingIsShown)
{
    TempDir dir;
    const auto arguments = GetParam().make(dir);
    std::vector<std::string> command{"--display", "headless"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto run = runProgram(command, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    auto expected = "tavodoc: " + GetParam().line + "\n";
    if (const auto at = expected.find("DIR"); at != std::string::npos) expected.replace(at, 3, dir.path().string());
    // Takes the first line with its line end. If there is none, npos + 1 wraps to 0 and the result
    // is empty, so an unfinished line fails the comparison.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), expected);
    EXPECT_THAT(linesOf(run.err).size(), ::testing::AnyOf(1u, 2u)) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Errors,
    ::testing::Values(
        ErrorCase{"name_not_in_the_image",
                  [](const TempDir& d) {
                      // LEESMIJ.TXT is in the image but not in the expected message: only the .DOC
                      // files are offered to the reader.
                      testing_drives::makeFatImage(d.path() / "kep.img", 1440,
                                                   {{"SPEL/SPEL.DOC", "x"}, {"TAVO.DOC", "x"}, {"LEESMIJ.TXT", "x"}});
                      return std::vector<std::string>{"kep.img", "NIETS.DOC"};
                  },
                  "no NIETS.DOC in kep.img; it holds SPEL\\SPEL.DOC, TAVO.DOC"},
        ErrorCase{"no_tavo_doc_in_the_archive",
                  [](const TempDir& d) {
                      // No name is given, so TAVO.DOC is looked for. The archive stores
                      // A/SPEL.DOC, and the message shows it with the backslash of DOS.
                      testing_drives::packWith(d.path(), "zip -q " + shellQuoted(d.path() / "kep.zip"),
                                               {{"A/SPEL.DOC", "x"}});
                      return std::vector<std::string>{"kep.zip"};
                  },
                  "no TAVO.DOC in kep.zip; it holds A\\SPEL.DOC"},
        ErrorCase{"corrupt_image",
                  [](const TempDir& d) {
                      testing_drives::makeFatImage(d.path() / "kep.img", 1440, {{"TAVO.DOC", "x"}});
                      // Byte 13 of a FAT boot sector is the number of sectors per cluster. Zero is
                      // never valid there, and the image must be refused by that value.
                      testing_drives::patch(d.path() / "kep.img", 13, std::string(1, '\0'));
                      return std::vector<std::string>{"kep.img"};
                  },
                  "kep.img: the boot sector says 0 sectors per cluster"},
        ErrorCase{"source_and_drive",
                  [](const TempDir&) {
                      // kep.img is never made: the clash between the two must be reported before
                      // either is opened, or the message would be about a missing file.
                      return std::vector<std::string>{"--drive", ".", "kep.img"};
                  },
                  "a SOURCE and '--drive' name the PC's drive twice"},
        ErrorCase{
            "partition_of_an_archive",
            [](const TempDir& d) {
                testing_drives::packWith(d.path(), "zip -q " + shellQuoted(d.path() / "kep.zip"), {{"TAVO.DOC", "x"}});
                return std::vector<std::string>{"--partition", "1", "kep.zip"};
            },
            "kep.zip: --partition is for a hard-disk image with a partition table"},
        ErrorCase{"missing_source", [](const TempDir&) { return std::vector<std::string>{"weg.img"}; },
                  "weg.img: No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the errors above, the source here is good, so the PC starts and shows its own message.
// That is why there is output and the status is 1, not 2.
TEST(MissingDocument, ThePcSaysSoThenALineSaysWhereItLookedAndStatusIsOne)
{
    TempDir dir;
    dir.write("SPEL.DOC", "x\r\n");
    const auto run = runProgram({"--display", "headless"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.out, HasSubstr("Bestand TAVO.DOC niet gevonden..."));
    // Checked before the texts: exactly one ended line may explain the failure.
    ASSERT_EQ(linesOf(run.err).size(), 1u) << run.err;
    EXPECT_THAT(run.err, ::testing::StartsWith("tavodoc: no TAVO.DOC in " + dir.path().string() +
                                               "; it holds SPEL.DOC; name the document"));
    EXPECT_THAT(run.err, HasSubstr("tavodoc SOURCE [NAME]"));
}

TEST(ReadTrouble, AnImageThatFailsWhileThePcReadsEndsWithItsLineAndStatusTwo)
{
    TempDir dir;
    std::string big;
    for (int i = 0; i < 900; ++i) big += "Regel " + std::to_string(i) + std::string(200, '.') + "\r\n";
    // The document is 189790 bytes, so cutting it at 100000 falls well inside it. On a 1440 KB
    // floppy the files start after 33 sectors, the boot sector, two FATs of 9 and 14 of root
    // folder: 33 * 512 = 0x4200.
    testing_drives::makeFatImage(dir.path() / "kep.img", 1440, {{"TAVO.DOC", big}});
    // The document's first 100 KB are there, the rest is cut off.
    std::filesystem::resize_file(dir.path() / "kep.img", 0x4200 + 100000);
    const auto run = runProgram({"--display", "headless", "kep.img"}, dir.path());
    EXPECT_EQ(run.status, 2);
    // The directory is intact, so the image opens and the fault only shows while the PC reads. Its
    // own message is on the screen and the reason goes to standard error.
    EXPECT_THAT(run.out, HasSubstr("Bestand TAVO.DOC kan niet verder gelezen worden..."));
    EXPECT_EQ(run.err, "tavodoc: kep.img: the image ends inside TAVO.DOC\n");
}

TEST(ArchiveBomb, AMemberThatExpandsFarPastItsSizeIsReadInBoundedMemory)
{
    TempDir dir;
    // 256 MiB of one letter without a line end: one line the PC cuts, and
    // reads on to its end.
    const auto small = runProgram({"--display", "headless", TAVODOC_EXAMPLES_DIR}, dir.path());
    // The count is 256 * 1024 * 1024 bytes. The zero bytes are turned into x so that the file is
    // text without a line end.
    testing_drives::run("head -c 268435456 /dev/zero | tr '\\0' x > " + shellQuoted(dir.path() / "TAVO.DOC"));
    // The plain file is removed once packed, which leaves the archive as the only place the
    // document can come from.
    testing_drives::run("cd " + shellQuoted(dir.path()) + " && zip -q bom.zip TAVO.DOC && rm TAVO.DOC");
    // Proves that the test is worth running: deflate shrinks at most about 1000 to 1, so some 260
    // KB is expected, under the limit of 1 MiB.
    EXPECT_LT(std::filesystem::file_size(dir.path() / "bom.zip"), 1u << 20);
    const auto bomb = runProgram({"--display", "headless", "bom.zip"}, dir.path());
    EXPECT_EQ(bomb.status, 0) << bomb.err;
    EXPECT_THAT(bomb.out, HasSubstr("Regelnr:   1/  1"));
    // Measured against a run with the ordinary sample, so the program's own size doesn't count.
    // The margin is 64 MiB, a quarter of the unpacked document: holding it whole in memory would
    // go past it.
    EXPECT_LT(bomb.maxResidentKiB, small.maxResidentKiB + 64 * 1024)
        << "the sample took " << small.maxResidentKiB << " KiB";
}

}  // namespace
