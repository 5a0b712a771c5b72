// The document of any name seen as TAVO.DOC, its contents as TAVO.INH, and
// how the PC's look for its document went.

#include <gtest/gtest.h>

#include "harness/machine_fixture.h"
#include "host/drives/no_archive_reader.h"
#include "host/drives/source.h"
#include "host/drives/source_error.h"
#include "pc/dos_files.h"

namespace {

using host::drives::DocumentOutcome;
using testing_pc::TempDir;

// Opens the name as file 1 and reads one line of it. A failed open and a failed read both give
// "(none)", and the read is tried only after a successful open.
std::string firstLine(pc::Drive& drive, std::string_view name)
{
    pc::DosFiles files(std::shared_ptr<pc::Drive>(&drive, [](pc::Drive*) {}));
    std::string line;
    if (files.open(1, name) != pc::FileError::None || files.readLine(1, line, 100) != pc::FileError::None)
        return "(none)";
    return line;
}

// The folder also holds a real TAVO.DOC and TAVO.INH, so a drive that took the names literally
// would answer with "tavo" and "inhoud van tavo".
TEST(DocumentOfAnyName, IsTavoDocWithTheContentsOfItsOwnStem)
{
    TempDir dir;
    const auto spel = dir.write("Spel.Doc", "spel\r\n");
    dir.write("spel.inh", "inhoud van spel\r\n");
    dir.write("TAVO.DOC", "tavo\r\n");
    dir.write("TAVO.INH", "inhoud van tavo\r\n");
    auto source = host::drives::openSource({spel, "", std::nullopt}, testing_drives::noArchiveReader());
    EXPECT_EQ(firstLine(*source.drive, "TAVO.DOC"), "spel");
    EXPECT_EQ(firstLine(*source.drive, "tavo.inh"), "inhoud van spel");
    EXPECT_EQ(firstLine(*source.drive, "SPEL.DOC"), "spel") << "other names pass through";
    // find answers with the name DOS uses, not with that of the file behind it.
    EXPECT_EQ(source.drive->find("TAVO.DOC"), std::filesystem::path("TAVO.DOC"));
}

// There is no SPEL.INH here, and the TAVO.INH beside the document must not be taken in its place.
TEST(DocumentOfAnyName, AnotherDocumentsContentsAreNotItsOwn)
{
    TempDir dir;
    const auto spel = dir.write("SPEL.DOC", "spel\r\n");
    dir.write("TAVO.INH", "inhoud van tavo\r\n");
    auto source = host::drives::openSource({spel, "", std::nullopt}, testing_drives::noArchiveReader());
    EXPECT_FALSE(source.drive->find("TAVO.INH"));
}

TEST(DocumentOfAnyName, ANameGoesWithAFolderNotWithADocument)
{
    TempDir dir;
    const auto spel = dir.write("SPEL.DOC", "spel\r\n");
    EXPECT_THROW(host::drives::openSource({spel, "TAVO.DOC", std::nullopt}, testing_drives::noArchiveReader()),
                 host::drives::SourceError);
    std::filesystem::create_directory(dir.path() / "kep");
    dir.write("kep/verhaal.doc", "verhaal\r\n");
    auto named =
        host::drives::openSource({dir.path(), "KEP/VERHAAL.DOC", std::nullopt}, testing_drives::noArchiveReader());
    EXPECT_EQ(firstLine(*named.drive, "TAVO.DOC"), "verhaal");
    // SPEL.DOC really is one folder up, so the refusal comes from leaving the folder and not from
    // a missing file.
    EXPECT_THROW(
        host::drives::openSource({dir.path() / "kep", "..\\SPEL.DOC", std::nullopt}, testing_drives::noArchiveReader()),
        host::drives::NoSuchDocument)
        << "a NAME does not leave its folder";
    // Caught by hand because the message is checked too. It lists SPEL.DOC but not
    // kep/verhaal.doc, as only the folder itself is listed.
    try {
        host::drives::openSource({dir.path(), "NIETS.DOC", std::nullopt}, testing_drives::noArchiveReader());
        ADD_FAILURE() << "a missing NAME opened";
    } catch (const host::drives::NoSuchDocument& e) {
        EXPECT_EQ(std::string(e.what()), "no NIETS.DOC in " + dir.path().string() + "; it holds SPEL.DOC");
    }
}

TEST(DocumentOutcomes, TellWhetherThePcFoundAndOpenedItsDocument)
{
    TempDir dir;
    auto source = host::drives::openSource({dir.path(), "", std::nullopt}, testing_drives::noArchiveReader());
    EXPECT_EQ(source.drive->outcome(), DocumentOutcome::NotLookedFor);
    // Only a look for the document counts; one for its contents leaves the outcome as it was.
    source.drive->find("TAVO.INH");
    EXPECT_EQ(source.drive->outcome(), DocumentOutcome::NotLookedFor);
    source.drive->find("TAVO.DOC");
    EXPECT_EQ(source.drive->outcome(), DocumentOutcome::Missing);
    // A folder of that name exists but cannot be opened as a file.
    std::filesystem::create_directory(dir.path() / "TAVO.DOC");
    source.drive->open("TAVO.DOC");
    EXPECT_EQ(source.drive->outcome(), DocumentOutcome::CannotOpen);
    // The folder has to go first, or two names would match TAVO.DOC when case is ignored.
    std::filesystem::remove(dir.path() / "TAVO.DOC");
    dir.write("tavo.doc", "x\r\n");
    EXPECT_TRUE(source.drive->open("TAVO.DOC").file);
    EXPECT_EQ(source.drive->outcome(), DocumentOutcome::Found);
}

}  // namespace
