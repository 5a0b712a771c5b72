/*
 * Checks how command-line words become the program's options and what is said when they can't.
 * Good words go through app::parseOptions and the test reads single fields of the result; bad ones
 * must leave the options empty and give an exact error text. Folders go through app::driveProblem
 * instead, which is tried against real files, folders and links in a temporary folder. Messages
 * that quote the reader's own bytes must show control bytes and broken UTF-8 as \x escapes.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include "harness/machine_fixture.h"

namespace {

// Turns a braced list into the vector the parser is given. The views point into string literals,
// which live as long as the program, so nothing dangles when the list itself is gone.
std::vector<std::string_view> words(std::initializer_list<std::string_view> list) { return list; }

TEST(Options, DefaultsToAVgaMachine)
{
    const auto parsed = app::parseOptions({});
    // The lines below look inside the options, so the test has to stop here if there are none.
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->adapter, pc::Adapter::Vga);
    EXPECT_EQ(parsed.options->display->name, "terminal");
    EXPECT_FALSE(parsed.options->help);
}

// A value may follow as the next word or after an equals sign, and both must give the same result.
// The cases mix the two forms in one command line as well, and check the defaults of drive and
// printer beside the values that replace them.
TEST(Options, AdapterByNameInBothSpellings)
{
    EXPECT_EQ(app::parseOptions(words({"--adapter", "hercules"})).options->adapter, pc::Adapter::Hercules);
    EXPECT_EQ(app::parseOptions(words({"--adapter=ega-mono"})).options->adapter, pc::Adapter::EgaMono);
    EXPECT_EQ(app::parseOptions(words({"--display=headless", "--adapter", "mcga"})).options->adapter,
              pc::Adapter::Mcga);
    EXPECT_EQ(app::parseOptions(words({"--display", "headless"})).options->display->name, "headless");
    EXPECT_EQ(app::parseOptions({}).options->drive, ".");
    EXPECT_EQ(app::parseOptions(words({"--drive", "/media/diskette"})).options->drive, "/media/diskette");
    // The drive is kept as written: parsing doesn't look whether a folder A exists, which is left
    // to driveProblem.
    EXPECT_EQ(app::parseOptions(words({"--drive=A"})).options->drive, "A");
    EXPECT_EQ(app::parseOptions({}).options->lpt1, "LPT1.PRN");
    // The bar and the spaces are part of a single argument, so the whole command must come through
    // unsplit.
    EXPECT_EQ(app::parseOptions(words({"--lpt1", "|lp -d kantoor"})).options->lpt1, "|lp -d kantoor");
    EXPECT_EQ(app::parseOptions(words({"--lpt1=print.txt"})).options->lpt1, "print.txt");
    EXPECT_EQ(app::parseOptions(words({"--display", "window"})).options->display->name, "window");
    EXPECT_TRUE(app::parseOptions(words({"--help"})).options->help);
    EXPECT_TRUE(app::parseOptions(words({"--version"})).options->version);
}

TEST(Options, SpeakerPlaysRecordsOrIsSilent)
{
    EXPECT_EQ(app::parseOptions({}).options->speaker, app::SpeakerKind::Auto);
    EXPECT_EQ(app::parseOptions(words({"--speaker=off"})).options->speaker, app::SpeakerKind::Off);
    // A repeated option is no error and the last one wins: off, then auto, gives Auto.
    EXPECT_EQ(app::parseOptions(words({"--speaker", "off", "--speaker", "auto"})).options->speaker,
              app::SpeakerKind::Auto);
    // The ending is matched whatever its case, so .WAV counts as a wave file, while the path is
    // kept with the capitals the reader typed.
    const auto recorded = app::parseOptions(words({"--speaker", "opnames/Tavo.WAV"})).options;
    EXPECT_EQ(recorded->speaker, app::SpeakerKind::WavFile);
    EXPECT_EQ(recorded->speakerFile, "opnames/Tavo.WAV");
}

// Arguments that must be refused, with the complete message. The text is compared whole, so a
// change of wording in the parser has to be made here too.
struct BadCase {
    std::vector<std::string_view> arguments;
    std::string error;
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    for (auto a : c.arguments) *os << a << " ";
}

class BadOptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOptions, SayWhatIsWrong)
{
    const auto parsed = app::parseOptions(GetParam().arguments);
    // A refusal carries no half-filled options: the error text is all that the caller gets.
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error, GetParam().error);
}

// A missing value and an empty one are told apart: "--drive" needs a value, "--drive=" needs a
// folder. A bare ".wav" is refused because no name stands before the ending. Two plain words are
// accepted as source and document, so in the last case only the third, TAVO.INH, is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptions,
    ::testing::Values(BadCase{{"--adapter"}, "option '--adapter' needs a value"},
                      BadCase{{"--adapter", "pgc"}, "unknown adapter 'pgc'"},
                      BadCase{{"--display=sdl"}, "unknown display 'sdl'"},
                      BadCase{{"--speaker"}, "option '--speaker' needs a value"},
                      BadCase{{"--speaker=on"}, "unknown speaker 'on' (auto, off or a FILE.wav)"},
                      BadCase{{"--speaker", ".wav"}, "unknown speaker '.wav' (auto, off or a FILE.wav)"},
                      BadCase{{"--speaker", "tavo.mp3"}, "unknown speaker 'tavo.mp3' (auto, off or a FILE.wav)"},
                      BadCase{{"--help=yes"}, "option '--help' takes no value"}, BadCase{{"-x"}, "unknown option '-x'"},
                      BadCase{{"--lpt1="}, "option '--lpt1' needs a target"},
                      BadCase{{"--drive"}, "option '--drive' needs a value"},
                      BadCase{{"--drive="}, "option '--drive' needs a folder"},
                      BadCase{{"KEP.IMG", "TAVO.DOC", "TAVO.INH"}, "unexpected argument 'TAVO.INH'"}));

// The reader's bytes that a terminal would act on reach it escaped; text a
// terminal only shows, in any script, stays as it is.
INSTANTIATE_TEST_SUITE_P(UnprintableBytes, BadOptions,
                         ::testing::Values(BadCase{{"--adapter", "\x1b]0;PWNED\a\x1b[2J"},
                                                   "unknown adapter '\\x1b]0;PWNED\\x07\\x1b[2J'"},
                                           BadCase{{"--display=\r\n\t"}, "unknown display '\\x0d\\x0a\\x09'"},
                                           BadCase{{"--\x7f"}, "unknown option '--\\x7f'"},
                                           BadCase{{"--speaker", "\xc2\x9b"
                                                                 "2J"},
                                                   "unknown speaker '\\xc2\\x9b2J' (auto, off or a FILE.wav)"},
                                           BadCase{{"--adapter", "\x9b"
                                                                 "2J\xff\xc0\xaf"},
                                                   "unknown adapter '\\x9b2J\\xff\\xc0\\xaf'"},
                                           BadCase{{"--adapter", "\xe2\x80"}, "unknown adapter '\\xe2\\x80'"},
                                           BadCase{{"--adapter", "h\xc3\xa9rcules \xe2\x82\xac \xf0\x9f\x96\xa8"},
                                                   "unknown adapter 'h\xc3\xa9rcules \xe2\x82\xac \xf0\x9f\x96\xa8'"},
                                           BadCase{{"A", "B", "\x1b[2J"}, "unexpected argument '\\x1b[2J'"}));

TEST(Options, ADriveThatIsNoFolderIsNamedEscaped)
{
    // The path is quoted in this message too, so it needs the same escaping as the parser's
    // errors: the ESC byte comes out as the four characters \x1b.
    EXPECT_EQ(app::driveProblem("/nowhere/\x1b[2J"), "--drive '/nowhere/\\x1b[2J': no such folder");
}

struct DriveCase {
    std::string name;
    std::string path;  // inside a folder holding the file TAVO.DOC, the folder A and L, a link to A
    // Holds only the end of the message, after the quoted path, since the temporary folder's name
    // differs from run to run. No value means the path must be accepted.
    std::optional<std::string> problem;
};

void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

class DriveFolders : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveFolders, OnlyAFolderThatExistsIsADrive)
{
    testing_pc::TempDir dir;
    dir.write("TAVO.DOC", "tekst\r\n");
    std::filesystem::create_directory(dir.path() / "A");
    // The target "A" is relative and is looked up from the folder that holds the link, so it finds
    // the folder made on the line before.
    std::filesystem::create_directory_symlink("A", dir.path() / "L");
    // Joining does not tidy the path, so "A/../A/." reaches driveProblem with its dots, and a
    // message must quote it in that same form.
    const auto drive = dir.path() / GetParam().path;
    const auto problem = app::driveProblem(drive);
    if (GetParam().problem) {
        EXPECT_EQ(problem, "--drive '" + drive.string() + "': " + *GetParam().problem);
    } else {
        EXPECT_EQ(problem, std::nullopt);
    }
}

// The last two rows differ on purpose. TAVO.DOC exists but is a file, so it is "not a folder";
// TAVO.DOC/A leads through a file, for which the system gives another error than for a plain
// missing name, yet the reader must still be told "no such folder".
INSTANTIATE_TEST_SUITE_P(Cases, DriveFolders,
                         ::testing::Values(DriveCase{"folder", "A", std::nullopt},
                                           DriveCase{"link_to_folder", "L", std::nullopt},
                                           DriveCase{"dotted_path", "A/../A/.", std::nullopt},
                                           DriveCase{"missing", "B", "no such folder"},
                                           DriveCase{"file", "TAVO.DOC", "not a folder"},
                                           DriveCase{"below_a_file", "TAVO.DOC/A", "no such folder"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
