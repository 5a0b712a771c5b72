#include "pc/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness/machine_fixture.h"

namespace {

using testing_pc::TempDir;

TEST(DirectorySearch, IgnoresCaseAsDosDoes)
{
    TempDir dir;
    dir.write("tavo.doc", "x");
    const pc::DosFiles files(dir.path());
    ASSERT_TRUE(files.find("TAVO.DOC"));
    EXPECT_EQ(files.find("TAVO.DOC")->filename(), "tavo.doc");
    EXPECT_TRUE(files.find("Tavo.Doc"));
}

TEST(DirectorySearch, ExactMatchWins)
{
    TempDir dir;
    dir.write("tavo.doc", "lower");
    dir.write("TAVO.DOC", "upper");
    dir.write("Tavo.doc", "mixed");
    const pc::DosFiles files(dir.path());
    EXPECT_EQ(files.find("TAVO.DOC")->filename(), "TAVO.DOC");
    EXPECT_EQ(files.find("tavo.doc")->filename(), "tavo.doc");
}

TEST(DirectorySearch, FindsOnlyOrdinaryFiles)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "TAVO.DOC");
    std::filesystem::create_directory(dir.path() / "tavo.inh");
    ::mkfifo((dir.path() / "PIPE.DOC").c_str(), 0600);
    const pc::DosFiles files(dir.path());
    EXPECT_FALSE(files.find("TAVO.DOC"));
    EXPECT_FALSE(files.find("TAVO.INH"));
    EXPECT_FALSE(files.find("PIPE.DOC"));
    EXPECT_FALSE(files.find("MISSING.DOC"));
    EXPECT_FALSE(files.find(""));
}

TEST(DirectorySearch, NameWithADirectoryPart)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "sub");
    dir.write("sub/notes.inh", "x");
    EXPECT_TRUE(pc::DosFiles(dir.path()).find("sub\\NOTES.INH"));
    EXPECT_TRUE(pc::DosFiles(dir.path() / "sub").find("../sub/notes.inh"));
    EXPECT_FALSE(pc::DosFiles(dir.path()).find("nowhere/notes.inh"));
}

TEST(OpenFile, ReportsWhyItCannot)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "FOLDER.DOC");
    dir.write("TAVO.DOC", "x\r\n");
    pc::DosFiles files(dir.path());
    EXPECT_EQ(files.open(1, "MISSING.DOC"), pc::FileError::NotFound);
    EXPECT_EQ(files.open(1, "FOLDER.DOC"), pc::FileError::AccessDenied);
    EXPECT_FALSE(files.isOpen(1));
    EXPECT_EQ(files.open(1, "TAVO.DOC"), pc::FileError::None);
    EXPECT_EQ(files.open(1, "TAVO.DOC"), pc::FileError::AlreadyOpen);
    files.close(1);
    std::string line;
    EXPECT_EQ(files.readLine(1, line, 10), pc::FileError::NotOpen);
    EXPECT_TRUE(files.eof(1));
}

TEST(OpenFile, UnreadableFileIsAccessDenied)
{
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    TempDir dir;
    const auto file = dir.write("TAVO.DOC", "secret");
    std::filesystem::permissions(file, std::filesystem::perms::none);
    pc::DosFiles files(dir.path());
    EXPECT_TRUE(files.find("TAVO.DOC"));
    EXPECT_EQ(files.open(1, "TAVO.DOC"), pc::FileError::AccessDenied);
}

}  // namespace
