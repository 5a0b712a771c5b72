#pragma once
// The speaker programs a process has started and not yet reaped, zombies
// included, as /proc lists the children of each of its threads.

#include <sys/types.h>
#include <vector>

namespace testing_app {

std::vector<pid_t> speakerChildren(pid_t parent);
// Whether the process is there at all, unreaped (a zombie) included.
bool processExists(pid_t pid);

}  // namespace testing_app
