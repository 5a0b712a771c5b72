/*
 * Tries the condition every 5 ms, and before it looks at the clock, so even a limit of zero tries
 * once.
 */
#include "harness/eventually.h"

#include <thread>

namespace testing_pc {

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds within)
{
    const auto end = std::chrono::steady_clock::now() + within;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace testing_pc
