#pragma once
// The line store as loading must leave it: the lines read (at most 999),
// an empty line after a whole file, the end marker, and LENGTE.

#include <string>
#include <string_view>
#include <vector>

#include "tavodoc/shell/context.h"

namespace fuzz {

inline constexpr int kMostLines = 999;
inline constexpr std::size_t kStoreSize = kMostLines + 50 + 1;
// "[END OF FILE]" in bright white on blue, then the colour reset.
inline constexpr std::string_view kEndMarker = "\x1B[0;1;37;44m[END OF FILE]\x1B[0m";

struct ExpectedStore {
    std::vector<std::string> lines;  // element n is line n
    int length = 0;                  // LENGTE
    bool cutOff = false;
};

// The store for a document whose lines are `read`, in reading order.
ExpectedStore expectedStore(const std::vector<std::string>& read);

// Where the context's store breaks the expectation, or "".
std::string storeFault(const tavodoc::Context& ctx, const ExpectedStore& expected);

// True once the loader has finished: the end marker stands after LENGTE.
bool loadingFinished(const tavodoc::Context& ctx);

}  // namespace fuzz
