#include "harness/real_time.h"

#include <chrono>

namespace testing_pc {

bool goesOnUntil(ViewerSession& v, const std::function<bool()>& shows)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!shows()) {
        if (v.ended() || std::chrono::steady_clock::now() >= end) return false;
        v.wait(0);
    }
    return true;
}

bool showsWithin(ViewerSession& v, int row, int column, std::string_view text)
{
    return goesOnUntil(v, [&] { return v.text(row, column, static_cast<int>(text.size())) == text; });
}

bool showsWithin(ViewerSession& v, std::string_view text)
{
    return goesOnUntil(v, [&] {
        for (int row = 1; row <= v.machine().video().rows(); ++row) {
            if (v.text(row, 1, 80).find(text) != std::string::npos) return true;
        }
        return false;
    });
}

}  // namespace testing_pc
