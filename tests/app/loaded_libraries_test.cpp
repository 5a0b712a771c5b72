// The libraries the program in a terminal has mapped once it shows the
// document, with its default options: none of the window's or the host
// sound's (SDL, a sound server's), and libarchive only for a source that is
// an archive or a CD image, opened as a module then.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "harness/machine_fixture.h"
#include "host/drives/disk_images.h"
#include "host/terminal/vterm_session.h"

namespace {

using testing_drives::DosFile;
using testing_drives::shellQuoted;
using testing_pc::TempDir;
using testing_terminal::SessionOptions;
using testing_terminal::VtermSession;

// One row of the table: how to make a source, the argument that names it, and the answer expected
// of both archive checks. With archiveReader false the test demands that the libraries are absent,
// not merely that they don't matter.
struct MapsCase {
    const char* name;
    // Makes the source in the folder; gives the argument that names it.
    std::function<std::string(const TempDir&)> make;
    bool archiveReader;
};

void PrintTo(const MapsCase& c, std::ostream* os) { *os << c.name; }

class LoadedLibraries : public ::testing::TestWithParam<MapsCase> {};

TEST_P(LoadedLibraries, AreOnlyThoseOfWhatTheRunUses)
{
    TempDir dir;
    const auto source = GetParam().make(dir);
    // The program starts inside the temporary folder, so make can return a bare name such as
    // "kep.img" or ".".
    VtermSession session(
        SessionOptions{{TAVODOC_PROGRAM_PATH, source}, {{"TERM", "xterm-256color"}}, 25, 80, dir.path()});
    // The maps may only be read once the document is on screen. Read earlier, they could miss a
    // library still to be loaded, and the checks for absence would pass without proving anything.
    // A failed wait ends the test here for the same reason.
    ASSERT_TRUE(session.waitForText("Regelnr:   1/"));
    // The kernel lists a process's mappings here only while it lives, so the session must still be
    // running when this is read.
    const auto maps = testing_drives::slurp("/proc/" + std::to_string(session.pid()) + "/maps");
    // A plain substring search over the mapped paths, so "libSDL2" also finds a file name with a
    // version after it, such as libSDL2-2.0.so.0.
    const auto mapped = [&maps](const char* library) { return maps.find(library) != std::string::npos; };
    EXPECT_FALSE(mapped("libSDL2"));
    EXPECT_FALSE(mapped("libpulse"));
    // The leading slash ties the match to the start of a file name. This and the next check share
    // one flag: a zip must map both the module and libarchive, the other sources neither.
    EXPECT_EQ(mapped("/tavodoc-archives.so"), GetParam().archiveReader);
    EXPECT_EQ(mapped("/libarchive.so"), GetParam().archiveReader);
}

const std::vector<DosFile> kSample{{"TAVO.DOC", "Uitleg\r\n"}};

INSTANTIATE_TEST_SUITE_P(Sources, LoadedLibraries,
                         ::testing::Values(MapsCase{"folder",
                                                    [](const TempDir& d) {
                                                        d.write("TAVO.DOC", kSample[0].bytes);
                                                        return std::string(".");
                                                    },
                                                    false},
                                           MapsCase{"document_of_any_name",
                                                    [](const TempDir& d) {
                                                        // The name is not TAVO.DOC and the argument is the
                                                        // document itself, so this row covers a file given
                                                        // directly and not through its folder.
                                                        d.write("uitleg.txt", kSample[0].bytes);
                                                        return std::string("uitleg.txt");
                                                    },
                                                    false},
                                           MapsCase{"floppy_image",
                                                    [](const TempDir& d) {
                                                        testing_drives::makeFatImage(d.path() / "kep.img", 1440,
                                                                                     kSample);
                                                        return std::string("kep.img");
                                                    },
                                                    false},
                                           MapsCase{"zip",
                                                    [](const TempDir& d) {
                                                        testing_drives::packWith(
                                                            d.path(), "zip -q " + shellQuoted(d.path() / "kep.zip"),
                                                            kSample);
                                                        return std::string("kep.zip");
                                                    },
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
