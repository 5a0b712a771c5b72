#pragma once
// Watching host processes and descriptors from a test of the printer targets.

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/types.h>

#include "harness/eventually.h"

namespace testing_printers {

using testing_pc::eventually;
// The process has ended (a zombie nobody has reaped yet counts as ended).
bool gone(pid_t pid);
// The index-th number written in the file; 0 while it is not there.
pid_t pidIn(const std::filesystem::path& file, int index);
// The descriptors this process holds open.
std::set<int> openDescriptors();
// A file's bytes; empty when it is not there.
std::string slurp(const std::filesystem::path& file);

}  // namespace testing_printers
