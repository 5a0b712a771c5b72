/*
 * Answers from /proc and from small text files what the printer tests poll for: whether a process
 * has ended, which ids a command wrote, which descriptors are open and what a file holds.
 */
#include "host/printers/process_watch.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_printers {

bool gone(pid_t pid)
{
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The program's name stands in parentheses and may contain one itself, so the last is sought.
    // In "12 (cat) Z 1" the state is two characters after it.
    const auto close = line.rfind(')');
    // No line at all means that the process went between the two looks.
    return close == std::string::npos || (close + 2 < line.size() && line[close + 2] == 'Z');
}

pid_t pidIn(const std::filesystem::path& file, int index)
{
    std::ifstream in(file);
    pid_t pid = 0;
    for (int i = 0; i <= index; ++i) {
        if (!(in >> pid)) return 0;
    }
    return pid;
}

std::set<int> openDescriptors()
{
    // The listing's own descriptor is among the numbers, though it is closed again on return.
    std::set<int> fds;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        fds.insert(std::stoi(entry.path().filename().string()));
    return fds;
}

std::string slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testing_printers
