#pragma once
// The children a process has started and not yet reaped, zombies included,
// as /proc lists those of each of its threads: in the tests of the host's
// sound output, its speaker programs.

#include <sys/types.h>
#include <vector>

namespace testing_app {

std::vector<pid_t> childrenOf(pid_t parent);
// Whether the process is there at all, unreaped (a zombie) included.
bool processExists(pid_t pid);

}  // namespace testing_app
