#include "check.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void fail(std::string_view rule, std::string_view seen)
{
    std::fprintf(stderr, "\n*** broken rule: %.*s\n", static_cast<int>(rule.size()), rule.data());
    if (!seen.empty()) std::fprintf(stderr, "*** seen: %.*s\n", static_cast<int>(seen.size()), seen.data());
    std::abort();
}

}  // namespace fuzz
