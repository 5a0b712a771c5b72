/*
 * Reads /proc to tell a test which children a process has, gathered from all its threads, and
 * whether a PID is still listed; a process already gone has no children.
 */
#include "app/speaker_children.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace testing_app {

std::vector<pid_t> childrenOf(pid_t parent)
{
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(parent) + "/task", error)) {
        std::ifstream children(task.path() / "children");
        for (pid_t child; children >> child;) found.push_back(child);
    }
    return found;
}

bool processExists(pid_t pid) { return std::filesystem::exists("/proc/" + std::to_string(pid)); }

}  // namespace testing_app
