// Archives and CD images as the PC's drive, through libarchive: made by
// zip, bsdtar and xorriso (LHA written here), read as far as the PC reads,
// and the ones that cannot be read refused with one line.

#include <gtest/gtest.h>

#include <random>

#include "harness/machine_fixture.h"
#include "host/archives/archive_drive.h"
#include "host/archives/archive_source.h"
#include "host/drives/byte_source.h"
#include "host/drives/disk_images.h"
#include "host/drives/source.h"
#include "host/drives/source_error.h"
#include "pc/dos_files.h"

namespace {

using testing_drives::readAll;

using testing_drives::DosFile;
using testing_drives::shellQuoted;
using testing_pc::TempDir;

const std::vector<DosFile> kFiles{
    {"SPEL/Spel.doc", "Spel\r\nRegel 2\r\n"}, {"SPEL/SPEL.INH", "1. Spel\r\n"}, {"TAVO.DOC", "Tavo\r\n"}};

std::string refusal(const std::filesystem::path& source, std::string name = "")
{
    try {
        host::drives::openSource({source, std::move(name), std::nullopt}, host::drives::archiveSupport());
    } catch (const host::drives::SourceError& e) {
        return e.what();
    }
    return "(opened)";
}

struct FormatCase {
    const char* name;
    const char* file;
    const char* command;  // run in the folder of the files, their paths after it; empty: LHA
};

class Formats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formats, TheDocumentInsideIsTavoDocAndItsContentsTavoInh)
{
    TempDir dir;
    const auto archive = dir.path() / GetParam().file;
    if (std::string(GetParam().command).empty()) {
        dir.write(GetParam().file, testing_drives::lhaArchive(kFiles));
        testing_drives::run("lha t " + shellQuoted(archive));  // lhasa takes it for an LHA archive
    } else {
        const bool iso = std::string(GetParam().name) == "iso";
        testing_drives::packWith(dir.path(), std::string(GetParam().command) + " " + shellQuoted(archive), kFiles,
                                 !iso);
    }
    auto inside = host::drives::openSource({archive, "spel\\SPEL.DOC", std::nullopt}, host::drives::archiveSupport());
    EXPECT_EQ(readAll(*inside.drive, "TAVO.DOC"), (std::vector<std::string>{"Spel", "Regel 2"}));
    EXPECT_EQ(readAll(*inside.drive, "TAVO.INH"), (std::vector<std::string>{"1. Spel"}));
    EXPECT_EQ(readAll(*inside.drive, "\\TAVO.DOC"), (std::vector<std::string>{"Tavo"}));
    EXPECT_EQ(inside.drive->open("\\SPEL").error, pc::FileError::AccessDenied);
    auto top = host::drives::openSource({archive, "", std::nullopt}, host::drives::archiveSupport());
    EXPECT_EQ(readAll(*top.drive, "TAVO.DOC"), (std::vector<std::string>{"Tavo"}));
    EXPECT_FALSE(top.drive->find("TAVO.INH")) << "no contents file beside this one";
    EXPECT_EQ(refusal(archive, "NOPE.DOC"), "no NOPE.DOC in " + archive.string() + "; it holds SPEL\\" +
                                                (std::string(GetParam().name) == "iso" ? "SPEL.DOC" : "Spel.doc") +
                                                ", TAVO.DOC");
}

INSTANTIATE_TEST_SUITE_P(Archives, Formats,
                         ::testing::Values(FormatCase{"zip", "kep.zip", "zip -q"}, FormatCase{"lha", "kep.lzh", ""},
                                           FormatCase{"sevenzip", "kep.7z", "bsdtar --format 7zip -cf"},
                                           FormatCase{"tar_gz", "kep.tgz", "bsdtar -czf"},
                                           FormatCase{"tar_xz", "kep.tar.xz", "bsdtar -cJf"},
                                           FormatCase{"cpio", "kep.cpio", "bsdtar --format cpio -cf"},
                                           FormatCase{"cab", "kep.cab", "gcab -c -z"},
                                           FormatCase{"iso", "kep.iso", "xorriso -as mkisofs -J -R -o"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CdImages, DosSeesTheIso9660NamesNotTheLongOnes)
{
    TempDir dir;
    const auto iso = dir.path() / "cd.iso";
    testing_drives::packWith(dir.path(), "xorriso -as mkisofs -J -R -o " + shellQuoted(iso),
                             {{"Lange naam.doc", "Lang\r\n"}, {"TAVO.DOC", "x\r\n"}});
    auto cd = host::drives::openSource({iso, "", std::nullopt}, host::drives::archiveSupport());
    EXPECT_EQ(readAll(*cd.drive, "LANGE_NA.DOC"), (std::vector<std::string>{"Lang"}));
    EXPECT_FALSE(cd.drive->find("Lange naam.doc"));
}

// A ZIP archive of one stored member whose headers a test may change.
std::string storedZip(const TempDir& dir, const std::string& bytes)
{
    testing_drives::packWith(dir.path(), "zip -q -0 " + shellQuoted(dir.path() / "stored.zip"), {{"TAVO.DOC", bytes}});
    return testing_drives::slurp(dir.path() / "stored.zip");
}

void put16(std::string& bytes, std::size_t at, std::uint16_t v)
{
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>(v >> 8);
}

void put32(std::string& bytes, std::size_t at, std::uint32_t v)
{
    put16(bytes, at, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(bytes, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// A stored member's method changed, in its local and central headers.
std::string withMethod(std::string zip, std::uint16_t method)
{
    put16(zip, 8, method);
    put16(zip, zip.find("PK\x01\x02") + 10, method);
    return zip;
}

struct RefusedCase {
    const char* name;
    std::function<std::filesystem::path(const TempDir&)> make;
    std::string reason;  // after the source's name and ": "
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, WithOneLineThatSaysWhy)
{
    TempDir dir;
    const auto source = GetParam().make(dir);
    const auto reason = refusal(source);
    EXPECT_EQ(reason, source.string() + ": " + GetParam().reason);
    EXPECT_EQ(reason.find('\n'), std::string::npos);
}

const std::string kText = "Regel\r\n";

INSTANTIATE_TEST_SUITE_P(
    Archives, Refused,
    ::testing::Values(
        RefusedCase{"encrypted",
                    [](const TempDir& d) {
                        testing_drives::packWith(d.path(), "zip -q -P geheim " + shellQuoted(d.path() / "a.zip"),
                                                 {{"TAVO.DOC", kText}});
                        return d.path() / "a.zip";
                    },
                    "TAVO.DOC is encrypted"},
        RefusedCase{"shrunk", [](const TempDir& d) { return d.write("a.zip", withMethod(storedZip(d, kText), 1)); },
                    "TAVO.DOC: Unsupported ZIP compression method (1: shrinking)"},
        RefusedCase{"reduced", [](const TempDir& d) { return d.write("a.zip", withMethod(storedZip(d, kText), 2)); },
                    "TAVO.DOC: Unsupported ZIP compression method (2: reduced-1)"},
        RefusedCase{"imploded", [](const TempDir& d) { return d.write("a.zip", withMethod(storedZip(d, kText), 6)); },
                    "TAVO.DOC: Unsupported ZIP compression method (6: imploded)"},
        RefusedCase{"claims_4_gib",
                    [](const TempDir& d) {
                        auto zip = storedZip(d, kText);
                        const auto central = zip.find("PK\x01\x02");
                        for (const std::size_t at : {std::size_t{18}, std::size_t{22}, central + 20, central + 24})
                            put32(zip, at, 0xFFFFFFFE);
                        return d.write("a.zip", zip);
                    },
                    "TAVO.DOC: Truncated ZIP file data"},
        RefusedCase{
            "cut_short",
            [](const TempDir& d) { return d.write("a.zip", storedZip(d, std::string(5000, 'x')).substr(0, 3000)); },
            "a ZIP archive without its end: cut short, or one part of a multi-volume archive"},
        RefusedCase{"multi_volume",
                    [](const TempDir& d) {
                        std::string noise(300000, '\0');
                        std::mt19937 random(7);
                        for (auto& c : noise) c = static_cast<char>(random());
                        testing_drives::packWith(d.path(), "zip -q -s 64k " + shellQuoted(d.path() / "a.zip"),
                                                 {{"RUIS.BIN", noise}, {"TAVO.DOC", kText}});
                        return d.path() / "a.zip";
                    },
                    "one part of a multi-volume ZIP archive, which tavodoc cannot read"},
        RefusedCase{"seven_zip_cut_short",
                    [](const TempDir& d) {
                        testing_drives::packWith(d.path(), "bsdtar --format 7zip -cf " + shellQuoted(d.path() / "a.7z"),
                                                 {{"TAVO.DOC", kText}});
                        return d.write("a.7z", testing_drives::slurp(d.path() / "a.7z").substr(0, 40));
                    },
                    "a 7-Zip archive without its end: cut short, or one part of a multi-volume archive"},
        RefusedCase{"a_later_volume", [](const TempDir& d) { return d.write("kep.7z.002", kText); },
                    "one part of a multi-volume archive, which tavodoc cannot read"},
        RefusedCase{"parent_path",
                    [](const TempDir& d) {
                        testing_drives::packWith(
                            d.path(), "bsdtar -P --format zip -s '|^|../|' -cf " + shellQuoted(d.path() / "a.zip"),
                            {{"TAVO.DOC", kText}});
                        return d.path() / "a.zip";
                    },
                    "member ../TAVO.DOC climbs out of the archive"},
        RefusedCase{"absolute_path",
                    [](const TempDir& d) {
                        testing_drives::packWith(d.path(),
                                                 "bsdtar -P -s '|^|/etc/|' -cf " + shellQuoted(d.path() / "a.tar"),
                                                 {{"TAVO.DOC", kText}});
                        return d.path() / "a.tar";
                    },
                    "member /etc/TAVO.DOC has an absolute path"},
        RefusedCase{"arj",
                    [](const TempDir& d) { return d.write("KEP.ARJ", std::string("\x60\xEA\x29\x00", 4) + kText); },
                    "an ARJ archive, which tavodoc cannot read"},
        RefusedCase{"not_an_archive", [](const TempDir& d) { return d.write("kep.zip", kText); },
                    "not an archive that tavodoc can read"}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts what a reader takes from the bytes below it.
class CountedBytes : public host::drives::ByteSource {
public:
    explicit CountedBytes(std::shared_ptr<host::drives::ByteSource> bytes)
        : bytes_(std::move(bytes))
    {
    }
    std::uint64_t size() const override { return bytes_->size(); }
    bool readAt(std::uint64_t offset, void* buffer, std::size_t count) const override
    {
        read += count;
        return bytes_->readAt(offset, buffer, count);
    }
    mutable std::uint64_t read = 0;

private:
    std::shared_ptr<host::drives::ByteSource> bytes_;
};

TEST(ArchiveReading, OnlyWhatThePcAsksForIsRead)
{
    TempDir dir;
    std::string noise(8 << 20, '\0');
    std::mt19937 random(3);
    for (auto& c : noise) c = static_cast<char>(random());
    testing_drives::packWith(dir.path(), "zip -q -0 " + shellQuoted(dir.path() / "a.zip"),
                             {{"RUIS.BIN", noise}, {"TAVO.DOC", kText}, {"GROOT.DOC", noise}});
    const auto counted = std::make_shared<CountedBytes>(host::drives::openFileBytes(dir.path() / "a.zip"));
    auto trouble = std::make_shared<host::drives::ReadTrouble>();
    host::drives::ArchiveDrive drive(counted, trouble);
    auto opened = drive.open("GROOT.DOC");
    ASSERT_TRUE(opened.file);
    std::vector<char> start(100);
    ASSERT_EQ(opened.file->read(start.data(), start.size()), 100);
    EXPECT_LT(counted->read, std::uint64_t{1} << 20) << "of an archive of 16 MiB";
    EXPECT_EQ(std::string(start.data(), 100), noise.substr(0, 100));
}

TEST(ArchiveReading, ADamagedMemberIsNotedWhileThePcReads)
{
    TempDir dir;
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "Regel " + std::to_string(i * 7919 % 10007) + "\r\n";
    testing_drives::packWith(dir.path(), "zip -q -9 " + shellQuoted(dir.path() / "a.zip"), {{"TAVO.DOC", text}});
    auto zip = testing_drives::slurp(dir.path() / "a.zip");
    const auto field = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(zip[at]) | static_cast<unsigned char>(zip[at + 1])
                                                                                  << 8);
    };
    const auto data = 30 + field(26) + field(28) + 20;  // inside the member's compressed data
    zip[data] = static_cast<char>(zip[data] ^ 0x55);
    const auto damaged = dir.write("b.zip", zip);
    auto trouble = std::make_shared<host::drives::ReadTrouble>();
    host::drives::ArchiveDrive drive(host::drives::openFileBytes(damaged), trouble);
    EXPECT_EQ(readAll(drive, "TAVO.DOC").back(), "(read error)");
    ASSERT_TRUE(trouble->first());
    EXPECT_EQ(trouble->first()->rfind("TAVO.DOC: ", 0), 0u) << *trouble->first();
}

}  // namespace
