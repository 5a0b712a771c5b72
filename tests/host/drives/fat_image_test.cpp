// FAT disk images as the PC's drive: images made by mkfs.fat and mtools,
// read as DOS reads them, and corrupt ones refused with one line.

#include <gtest/gtest.h>

#include "harness/machine_fixture.h"
#include "host/drives/disk_images.h"
#include "host/drives/no_archive_reader.h"
#include "host/drives/source.h"
#include "host/drives/source_error.h"
#include "pc/dos_files.h"

namespace {

using testing_drives::readAll;

using testing_drives::DosFile;
using testing_pc::TempDir;

const std::string kDocument = "Uitleg\r\nRegel 2\r\n";
const std::string kContents = "1. Inleiding\r\n";

// Opens with the archive reader that fails the test when asked, so an image must be recognised
// without it.
host::drives::OpenedSource open(const std::filesystem::path& image, std::string name = "",
                                std::optional<int> partition = std::nullopt)
{
    return host::drives::openSource({image, std::move(name), partition}, testing_drives::noArchiveReader());
}

// Gives the message of a refusal, or "(opened)" when there was none, so a failed comparison shows
// which it was. Exceptions of other kinds pass through and fail the test.
std::string refusal(const std::filesystem::path& image, std::string name = "",
                    std::optional<int> partition = std::nullopt)
{
    try {
        open(image, std::move(name), partition);
    } catch (const host::drives::SourceError& e) {
        return e.what();
    }
    return "(opened)";
}

struct FloppyCase {
    const char* name;
    int kilobytes;
    const char* options;
};

class Floppies : public ::testing::TestWithParam<FloppyCase> {};

TEST_P(Floppies, EveryPcFormatOpensWithItsDocumentAsTavoDoc)
{
    TempDir dir;
    const auto image = dir.path() / "kep.img";
    testing_drives::makeFatImage(image, GetParam().kilobytes,
                                 {{"SPEL/SPEL.DOC", kDocument}, {"SPEL/spel.inh", kContents}}, GetParam().options);
    auto source = open(image, "spel\\spel.doc");
    EXPECT_EQ(source.document, "SPEL\\SPEL.DOC");
    EXPECT_EQ(readAll(*source.drive, "TAVO.DOC"), (std::vector<std::string>{"Uitleg", "Regel 2"}));
    EXPECT_EQ(readAll(*source.drive, "tavo.inh"), (std::vector<std::string>{"1. Inleiding"}));
    EXPECT_TRUE(source.drive->find("SPEL.DOC")) << "other names are seen from the document's folder";
    // Names start in SPEL, the document's folder, so one ".." reaches the root and the second one
    // below has nowhere to go.
    EXPECT_TRUE(source.drive->find("..\\SPEL\\SPEL.DOC"));
    EXPECT_FALSE(source.drive->find("..\\..\\SPEL.DOC")) << "nothing above the root";
}

// The 160 KB floppy spells out its layout in options. FAT32 uses one sector a cluster because
// 65536 KB then gives 131072 sectors, well over the 65525 clusters that a FAT32 volume needs at
// least.
INSTANTIATE_TEST_SUITE_P(Formats, Floppies,
                         ::testing::Values(FloppyCase{"f160k", 160, "-f 2 -r 64 -s 1 -R 1 -M 0xFE -F 12"},
                                           FloppyCase{"f360k", 360, ""}, FloppyCase{"f720k", 720, ""},
                                           FloppyCase{"f1200k", 1200, ""}, FloppyCase{"f1440k", 1440, ""},
                                           FloppyCase{"f2880k", 2880, ""}, FloppyCase{"fat16", 16384, "-F 16"},
                                           FloppyCase{"fat32", 65536, "-F 32 -s 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OldestFloppies, WithoutParametersTheSizeAndMediaByteGiveTheGeometry)
{
    TempDir dir;
    const auto image = dir.path() / "dos1.img";
    testing_drives::makeFatImage(image, 160, {{"TAVO.DOC", kDocument}}, "-f 2 -r 64 -s 1 -R 1 -M 0xFE -F 12");
    // The first DOS wrote a boot sector with code where the parameters are.
    testing_drives::patch(image, 3, std::string(59, '\x90'));
    // The 55 AA signature at the end of the sector goes too. What is left to go by is the size of
    // 160 KB and the media byte FE that starts the FAT at offset 512.
    testing_drives::patch(image, 510, std::string(2, '\0'));
    auto source = open(image);
    EXPECT_EQ(readAll(*source.drive, "TAVO.DOC"), (std::vector<std::string>{"Uitleg", "Regel 2"}));
}

// A long name is stored in extra entries before its short one. The short name drops the space,
// keeps six letters and adds a number: "Lange naam.doc" becomes LANGEN~1.DOC.
TEST(DosNames, LongNamesAndDeletedEntriesAreNotWhatDosSees)
{
    TempDir dir;
    const auto image = dir.path() / "lfn.img";
    testing_drives::makeFatImage(image, 1440,
                                 {{"Lange naam.doc", kDocument}, {"WEG.DOC", "weg\r\n"}, {"TAVO.DOC", kDocument}});
    testing_drives::run("mdel -i " + testing_drives::shellQuoted(image) + " ::WEG.DOC");
    auto source = open(image);
    EXPECT_TRUE(source.drive->find("LANGEN~1.DOC"));
    EXPECT_FALSE(source.drive->find("Lange naam.doc"));
    EXPECT_FALSE(source.drive->find("WEG.DOC"));
    EXPECT_EQ(source.listDocuments(), (std::vector<std::string>{"LANGEN~1.DOC", "TAVO.DOC"}));
    EXPECT_EQ(refusal(image, "NOPE.DOC"), "no NOPE.DOC in " + image.string() + "; it holds LANGEN~1.DOC, TAVO.DOC");
}

// A hidden file is neither found nor listed. A folder is not found either, but opening it gives
// AccessDenied where a missing name gives NotFound.
TEST(DosNames, HiddenFilesAreNotFoundButFoldersAreNotFiles)
{
    TempDir dir;
    const auto image = dir.path() / "attr.img";
    testing_drives::makeFatImage(image, 1440, {{"TAVO.DOC", kDocument}, {"GEHEIM.DOC", "x\r\n"}, {"MAP/X.TXT", "x"}});
    testing_drives::run("mattrib -i " + testing_drives::shellQuoted(image) + " +h ::GEHEIM.DOC");
    auto source = open(image);
    EXPECT_FALSE(source.drive->find("GEHEIM.DOC"));
    EXPECT_FALSE(source.drive->find("MAP"));
    EXPECT_EQ(source.drive->open("MAP").error, pc::FileError::AccessDenied);
    EXPECT_EQ(source.drive->open("NIETS.DOC").error, pc::FileError::NotFound);
    EXPECT_EQ(refusal(image, "MAP"), "no MAP in " + image.string() + "; it holds TAVO.DOC");
}

class HardDisk : public ::testing::Test {
protected:
    // Partition 1 is a Linux one, 2 a FAT16 one with folders, 5 a logical
    // FAT12 one.
    void SetUp() override
    {
        using testing_drives::shellQuoted;
        testing_drives::run("truncate -s 40M " + shellQuoted(image_));
        // sfdisk counts in sectors of 512 bytes. Entry 3 is the extended partition that holds the
        // logical one, which starts 2048 sectors into it; logical partitions are numbered from 5.
        testing_drives::run("printf 'start=2048,size=4096,type=83\\nstart=8192,size=40960,type=6\\n"
                            "start=51200,type=5\\nstart=53248,size=4096,type=1\\n' | sfdisk -q " +
                            shellQuoted(image_));
        // mkfs.fat takes its offset in sectors but its size in KB: 40960 sectors are 20480 KB.
        // copyInto wants bytes, hence the factors of 512 below.
        testing_drives::run("mkfs.fat -F 16 --offset 8192 " + shellQuoted(image_) + " 20480");
        testing_drives::run("mkfs.fat -F 12 --offset 53248 " + shellQuoted(image_) + " 2048");
        testing_drives::copyInto(
            image_, 8192ULL * 512,
            {{"KEP/1995/SPEL.DOC", kDocument}, {"KEP/1995/SPEL.INH", kContents}, {"TAVO.DOC", "hoofd\r\n"}});
        testing_drives::copyInto(image_, 53248ULL * 512, {{"TAVO.DOC", "logisch\r\n"}});
    }
    TempDir dir_;
    std::filesystem::path image_ = dir_.path() / "disk.img";
};

TEST_F(HardDisk, TheFirstFatPartitionUnlessOneIsNamed)
{
    // Partition 1 is passed over for its type, so the first FAT one is partition 2.
    EXPECT_EQ(readAll(*open(image_).drive, "TAVO.DOC"), (std::vector<std::string>{"hoofd"}));
    auto deep = open(image_, "kep/1995/spel.doc");
    EXPECT_EQ(readAll(*deep.drive, "TAVO.INH"), (std::vector<std::string>{"1. Inleiding"}));
    EXPECT_EQ(readAll(*open(image_, "", 5).drive, "TAVO.DOC"), (std::vector<std::string>{"logisch"}));
    EXPECT_EQ(open(image_).listDocuments(), (std::vector<std::string>{"KEP\\1995\\SPEL.DOC", "TAVO.DOC"}));
}

TEST_F(HardDisk, APartitionThatIsNotThereOrNotFatIsRefused)
{
    EXPECT_EQ(refusal(image_, "", 1), image_.string() + ": partition 1 is of type 83h, not a FAT partition");
    // The extended partition is only a container, so 3 is left out of the list.
    EXPECT_EQ(refusal(image_, "", 3),
              image_.string() + ": no partition 3; the disk has 1 (type 83h), 2 (type 06h), 5 (type 01h)");
}

// A 1.44 MB floppy: FAT at 200h, root directory at 2600h, data at 4200h,
// one 512-byte sector a cluster.
class CorruptFloppy : public ::testing::Test {
protected:
    // One boot sector and two FATs of 9 sectors put the root directory at sector 19, and 19 * 512
    // = 0x2600. Its 224 entries of 32 bytes take 0x1C00 bytes, which gives the start of the data.
    static constexpr std::uint64_t kFat = 0x200, kRoot = 0x2600, kData = 0x4200;

    void SetUp() override
    {
        // TAVO.DOC fills 20 clusters and is copied first into an empty volume, so the tests count
        // on its chain running from first_ to first_ + 19.
        testing_drives::makeFatImage(image_, 1440,
                                     {{"TAVO.DOC", std::string(20 * 512, 'x')}, {"A/B/C.TXT", "c"}, {"X.TXT", "x"}});
        const auto bytes = testing_drives::slurp(image_);
        const auto entry = testing_drives::entryOffset(bytes, kRoot, 0x1C00, "TAVO    DOC");
        // Bytes 26 and 27 of an entry hold the first cluster, low byte first. The casts keep a
        // char above 0x7F from being sign-extended.
        first_ = static_cast<std::uint8_t>(bytes[entry + 26]) | static_cast<std::uint8_t>(bytes[entry + 27]) << 8;
    }
    // Sets the FAT12 entry of `cluster`.
    void setFat(std::uint32_t cluster, std::uint32_t value)
    {
        const auto at = kFat + cluster * 3 / 2;
        const auto bytes = testing_drives::slurp(image_);
        std::uint32_t pair = static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
        // Two FAT12 entries share three bytes, so the neighbour's four bits must survive. Cluster
        // 5 starts at byte 7 and takes the upper 12 bits of the pair; cluster 4 starts at byte 6
        // and takes the lower 12. Only the first of the two FATs is changed.
        pair = (cluster & 1) ? (pair & 0x000F) | value << 4 : (pair & 0xF000) | value;
        testing_drives::patch(image_, at, std::string{static_cast<char>(pair & 0xFF), static_cast<char>(pair >> 8)});
    }
    std::string problem(std::string name = "") { return refusal(image_, std::move(name)); }

    TempDir dir_;
    std::filesystem::path image_ = dir_.path() / "kapot.img";
    std::uint32_t first_ = 0;
};

TEST_F(CorruptFloppy, ABootSectorThatDoesNotAddUp)
{
    testing_drives::patch(image_, 13, std::string(1, '\0'));
    EXPECT_EQ(problem(), image_.string() + ": the boot sector says 0 sectors per cluster");
}

TEST_F(CorruptFloppy, AChainThatLoops)
{
    // The tenth cluster leads back to the fourth. Just following 20 links would reach the file's
    // full size without noticing, so the loop has to be detected as such.
    setFat(first_ + 9, first_ + 3);
    EXPECT_EQ(problem(), image_.string() + ": the FAT chain of TAVO.DOC loops");
}

TEST_F(CorruptFloppy, AChainThatPointsPastTheEnd)
{
    // The floppy has 2847 data clusters, numbered 2 to 0xB20; 0xFF0 is above them but below the
    // end marks, which begin at 0xFF8.
    setFat(first_ + 4, 0xFF0);
    EXPECT_EQ(problem(), image_.string() + ": a FAT chain points past the end of the volume");
}

TEST_F(CorruptFloppy, AChainThatEndsTooSoonOrRunsIntoAFreeCluster)
{
    // An end mark in the fifth cluster leaves 5 * 512 = 2560 of the file's 10240 bytes.
    setFat(first_ + 4, 0xFFF);
    EXPECT_EQ(problem(), image_.string() + ": the FAT chain of TAVO.DOC ends before the file does");
    setFat(first_ + 4, 0);
    EXPECT_EQ(problem(), image_.string() + ": a FAT chain runs into a free cluster");
}

TEST_F(CorruptFloppy, ANameWithControlBytes)
{
    const auto entry = testing_drives::entryOffset(testing_drives::slurp(image_), kRoot, 0x1C00, "X       TXT");
    // The damaged name belongs to X.TXT, not to the document, yet the whole image is refused.
    testing_drives::patch(image_, entry + 1, "\x07");
    EXPECT_EQ(problem(), image_.string() + ": a directory holds a name with control bytes");
}

TEST_F(CorruptFloppy, ADirectoryThatHoldsItself)
{
    const auto bytes = testing_drives::slurp(image_);
    const auto a = testing_drives::entryOffset(bytes, kRoot, 0x1C00, "A          ");
    const std::uint32_t aCluster = static_cast<std::uint8_t>(bytes[a + 26]) | static_cast<std::uint8_t>(bytes[a + 27])
                                                                                  << 8;
    // Cluster numbers start at 2, so cluster n lies at kData + (n - 2) * 512. B is then given A's
    // cluster, which makes \A\B the folder A again.
    const auto b = testing_drives::entryOffset(bytes, kData + (aCluster - 2) * 512, 512, "B          ");
    testing_drives::patch(image_, b + 26,
                          std::string{static_cast<char>(aCluster & 0xFF), static_cast<char>(aCluster >> 8)});
    EXPECT_EQ(problem("NOPE.DOC"), image_.string() + ": a directory holds itself at \\A\\B");
    // A path through it is looked up a bounded number of folders deep.
    std::string deep = "A";
    for (int i = 0; i < 40; ++i) deep += "\\B";
    EXPECT_FALSE(open(image_).drive->find(deep + "\\C.TXT"));
}

TEST_F(CorruptFloppy, AnImageCutShort)
{
    // Keeps three of the document's 20 clusters. The deeper cut comes second, since growing a file
    // back would only fill it with zeros.
    std::filesystem::resize_file(image_, kData + (first_ - 2 + 3) * 512);
    EXPECT_EQ(problem(), image_.string() + ": the image ends inside TAVO.DOC");
    std::filesystem::resize_file(image_, 0x300);
    EXPECT_EQ(problem(), image_.string() + ": the image ends inside the root directory");
}

TEST(SourceFiles, ANameSaysImageButTheBytesSayNothing)
{
    TempDir dir;
    const auto image = dir.write("leeg.img", std::string(4096, 'x'));
    // The letter x is 0x78, and two of them read as one number are 0x7878 = 30840.
    EXPECT_EQ(refusal(image), image.string() + ": the boot sector says 30840 bytes per sector");
    const auto tiny = dir.write("klein.ima", "x");
    EXPECT_EQ(refusal(tiny), tiny.string() + ": too small for a disk image");
}

}  // namespace
