#pragma once
// How a fuzzer reports a broken rule: the rule and what was seen go to
// stderr, then the process aborts, which libFuzzer records as a crash
// together with the input that caused it.

#include <string_view>

namespace fuzz {

[[noreturn]] void fail(std::string_view rule, std::string_view seen = {});

inline void require(bool holds, std::string_view rule)
{
    if (!holds) fail(rule);
}

}  // namespace fuzz
