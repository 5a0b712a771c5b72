// libcups, and the TLS and Kerberos libraries it brings, are in the
// program's memory only when LPT1 is a CUPS target: the terminal showing
// the document with a print file or a print command has none of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "harness/machine_fixture.h"
#include "host/terminal/vterm_session.h"

namespace {

using testing_terminal::SessionOptions;
using testing_terminal::VtermSession;

struct LoadingCase {
    const char* name;
    std::vector<std::string> options;
    bool loadsCups;
};

void PrintTo(const LoadingCase& c, std::ostream* os) { *os << c.name; }

bool mapsLibcups(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("/libcups.so") != std::string::npos) return true;
    }
    return false;
}

class CupsLoading : public ::testing::TestWithParam<LoadingCase> {};

TEST_P(CupsLoading, OnlyACupsTargetLoadsLibcups)
{
    testing_pc::TempDir dir;
    std::filesystem::copy_file(std::filesystem::path(TAVODOC_EXAMPLES_DIR) / "TAVO.DOC", dir.path() / "TAVO.DOC");
    std::vector<std::string> command{TAVODOC_PROGRAM_PATH, "--speaker", "off"};
    command.insert(command.end(), GetParam().options.begin(), GetParam().options.end());
    VtermSession session(SessionOptions{command, {{"TERM", "xterm-256color"}}, 25, 80, dir.path()});
    ASSERT_TRUE(session.waitForText("Regelnr:   1/237"));
    EXPECT_EQ(mapsLibcups(session.pid()), GetParam().loadsCups);
    session.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(session.waitForText("Wilt U echt terug naar de KEP Desktop?"));
    session.character('J');
    const auto status = session.waitExit();
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, CupsLoading,
                         ::testing::Values(LoadingCase{"DefaultPrintFile", {}, false},
                                           LoadingCase{"PrintCommand", {"--lpt1", "|cat"}, false},
                                           LoadingCase{"DefaultDestination", {"--lpt1", "cups:"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
