#pragma once
// The tavodoc program run as a shell runs it, with no terminal: what it
// wrote on each output, how it ended and the most memory it held.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_app {

struct ProgramRun {
    int status = -1;  // the exit status, or -1 when a signal ended it
    std::string out;
    std::string err;
    long maxResidentKiB = 0;
};

ProgramRun runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& folder);

}  // namespace testing_app
