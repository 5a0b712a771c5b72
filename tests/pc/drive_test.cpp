// DOS files on a drive of any kind: paths as DOS reads them, and text
// files read through whatever the drive hands out.

#include <gtest/gtest.h>

#include <map>

#include "pc/dos_files.h"
#include "pc/dos_path.h"

namespace {

struct PathCase {
    pc::DosPath current;
    std::string path;
    std::optional<pc::DosPath> resolved;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << pc::dosPathText(c.current) << " + " << c.path; }

class DosPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(DosPaths, LeadWhereDosTakesThem)
{
    EXPECT_EQ(pc::resolveDosPath(GetParam().current, GetParam().path), GetParam().resolved);
}

INSTANTIATE_TEST_SUITE_P(Cases, DosPaths,
                         ::testing::Values(PathCase{{}, "TAVO.DOC", pc::DosPath{"TAVO.DOC"}},
                                           PathCase{{"SPEL"}, "TAVO.DOC", pc::DosPath{"SPEL", "TAVO.DOC"}},
                                           PathCase{{"SPEL"}, "\\TAVO.DOC", pc::DosPath{"TAVO.DOC"}},
                                           PathCase{{"SPEL"}, "/KEP/./A.DOC", pc::DosPath{"KEP", "A.DOC"}},
                                           PathCase{{"A", "B"}, "..\\..\\C\\D.DOC", pc::DosPath{"C", "D.DOC"}},
                                           PathCase{{"A"}, "..\\..\\D.DOC", std::nullopt},
                                           PathCase{{}, "..", std::nullopt}, PathCase{{"A"}, "", std::nullopt},
                                           PathCase{{"A"}, "\\", std::nullopt},
                                           PathCase{{}, "KEP\\\\SPEL.DOC", pc::DosPath{"KEP", "SPEL.DOC"}}));

TEST(DosNames, LettersOfEitherCaseAreAlikeOtherBytesAreNot)
{
    EXPECT_TRUE(pc::sameDosName("Tavo.Doc", "TAVO.DOC"));
    EXPECT_FALSE(pc::sameDosName("TAVO.DOC", "TAVO.DO"));
    EXPECT_FALSE(pc::sameDosName("\x81", "\x9A")) << "u and U with diaeresis differ, as on a PC without NLS";
    EXPECT_FALSE(pc::sameDosName("[", "{"));
}

// A drive in memory whose files come out in pieces of a chosen size, and
// fail where told.
class PiecemealDrive : public pc::Drive {
public:
    struct File {
        std::string bytes;
        std::size_t piece = 1;
        std::size_t failAt = std::string::npos;
    };
    std::map<std::string, File> files;

    std::optional<std::filesystem::path> find(std::string_view path) const override
    {
        if (!files.count(std::string(path))) return std::nullopt;
        return std::filesystem::path(std::string(path));
    }
    pc::OpenedFile open(std::string_view path) override
    {
        const auto it = files.find(std::string(path));
        if (it == files.end()) return {nullptr, pc::FileError::NotFound};
        class Reader : public pc::DriveFile {
        public:
            explicit Reader(File file)
                : file_(std::move(file))
            {
            }
            std::ptrdiff_t read(char* buffer, std::size_t size) override
            {
                if (at_ >= file_.failAt) return -1;
                const auto count = std::min({size, file_.piece, file_.bytes.size() - at_, file_.failAt - at_});
                file_.bytes.copy(buffer, count, at_);
                at_ += count;
                return static_cast<std::ptrdiff_t>(count);
            }

        private:
            File file_;
            std::size_t at_ = 0;
        };
        return {std::make_unique<Reader>(it->second), pc::FileError::None};
    }
};

TEST(FilesOnADrive, LinesComeWholeHoweverTheDriveHandsOutTheBytes)
{
    auto drive = std::make_shared<PiecemealDrive>();
    drive->files["A.DOC"] = {"een\r\ntwee\r", 1};
    drive->files["B.DOC"] = {"\ndrie\x1Avier", 3};
    pc::DosFiles files(drive);
    for (const auto* name : {"A.DOC", "B.DOC"}) {
        ASSERT_EQ(files.open(1, name), pc::FileError::None);
        std::vector<std::string> lines;
        std::string line;
        while (!files.eof(1) && files.readLine(1, line, 100) == pc::FileError::None) lines.push_back(line);
        files.close(1);
        EXPECT_EQ(lines, (std::string(name) == "A.DOC" ? std::vector<std::string>{"een", "twee"}
                                                       : std::vector<std::string>{"", "drie"}));
    }
}

TEST(FilesOnADrive, TheDrivesErrorsReachTheProgram)
{
    auto drive = std::make_shared<PiecemealDrive>();
    drive->files["STUK.DOC"] = {"heel\r\nstuk", 4, 8};
    pc::DosFiles files(drive);
    EXPECT_EQ(files.open(1, "WEG.DOC"), pc::FileError::NotFound);
    ASSERT_EQ(files.open(1, "STUK.DOC"), pc::FileError::None);
    std::string line;
    EXPECT_EQ(files.readLine(1, line, 100), pc::FileError::None);
    EXPECT_EQ(line, "heel");
    EXPECT_EQ(files.readLine(1, line, 100), pc::FileError::DeviceIo);
    EXPECT_TRUE(files.find("STUK.DOC"));
}

}  // namespace
