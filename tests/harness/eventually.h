#pragma once
// Waiting for what a test needs from a part that runs beside it (a process,
// a thread, a device), looking now and then until it holds or the time is up.

#include <chrono>
#include <functional>

namespace testing_pc {

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds within = std::chrono::seconds(10));

}  // namespace testing_pc
