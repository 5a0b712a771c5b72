// The quick look at a source's bytes that decides whether libarchive is
// asked at all: every archive libarchive takes, of each format and
// compression the reader offers, passes it, and a document does not.

#include <gtest/gtest.h>

#include "harness/machine_fixture.h"
#include "host/archives/archive_source.h"
#include "host/drives/archive_signatures.h"
#include "host/drives/byte_source.h"
#include "host/drives/disk_images.h"

namespace {

using testing_drives::DosFile;
using testing_drives::shellQuoted;
using testing_pc::TempDir;

const std::vector<DosFile> kFiles{{"SPEL/SPEL.DOC", "Spel\r\n"}, {"TAVO.DOC", "Tavo\r\n"}};

struct PackCase {
    const char* name;
    const char* command;  // the archive's path after it, then the files'; empty: LHA
};

class EveryArchive : public ::testing::TestWithParam<PackCase> {};

TEST_P(EveryArchive, PassesTheLookAtItsSignatures)
{
    TempDir dir;
    const auto archive = dir.path() / "kep.bin";
    if (std::string(GetParam().command).empty())
        dir.write("kep.bin", testing_drives::lhaArchive(kFiles));
    else
        testing_drives::packWith(dir.path(), std::string(GetParam().command) + " " + shellQuoted(archive), kFiles);
    const auto bytes = host::drives::openFileBytes(archive);
    ASSERT_TRUE(host::drives::isArchive(bytes)) << "libarchive takes it for an archive";
    EXPECT_TRUE(host::drives::mayBeAnArchive(*bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, EveryArchive,
    ::testing::Values(
        PackCase{"zip", "zip -q"},
        PackCase{"zip_with_a_long_comment", "head -c 10000 /dev/zero | tr '\\0' x | zip -q -z"}, PackCase{"lha", ""},
        PackCase{"seven_zip", "bsdtar --format 7zip -cf"}, PackCase{"cab", "gcab -c -z"},
        PackCase{"ustar", "bsdtar --format ustar -cf"}, PackCase{"gnu_tar", "bsdtar --format gnutar -cf"},
        PackCase{"v7_tar", "bsdtar --format v7tar -cf"}, PackCase{"pax", "bsdtar --format pax -cf"},
        PackCase{"cpio_odc", "bsdtar --format odc -cf"}, PackCase{"cpio_newc", "bsdtar --format newc -cf"},
        PackCase{"cpio_binary", "bsdtar --format bin -cf"}, PackCase{"ar", "bsdtar --format arbsd -cf"},
        PackCase{"xar", "bsdtar --format xar -cf"}, PackCase{"gzip", "bsdtar -z -cf"},
        PackCase{"bzip2", "bsdtar -j -cf"}, PackCase{"xz", "bsdtar -J -cf"}, PackCase{"lzma", "bsdtar --lzma -cf"},
        PackCase{"lzip", "bsdtar --lzip -cf"}, PackCase{"zstd", "bsdtar --zstd -cf"},
        PackCase{"lz4", "bsdtar --lz4 -cf"}, PackCase{"compress", "bsdtar -Z -cf"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Documents, DoNotPassTheLookAtArchiveSignatures)
{
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "Regel " + std::to_string(i) + " met \x1b[1;33mkleur\x1b[0m\r\n";
    const auto sample = testing_drives::slurp(std::filesystem::path(TAVODOC_EXAMPLES_DIR) / "TAVO.DOC");
    for (const auto& text : {std::string(), std::string("Tavo\r\n"), longText, sample})
        EXPECT_FALSE(host::drives::mayBeAnArchive(*host::drives::memoryBytes(text))) << text.substr(0, 40);
}

}  // namespace
