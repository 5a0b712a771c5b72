#include "line_store.h"

#include <algorithm>

namespace fuzz {

ExpectedStore expectedStore(const std::vector<std::string>& read)
{
    ExpectedStore store;
    store.lines.assign(kStoreSize, std::string());
    store.cutOff = static_cast<int>(read.size()) >= kMostLines;
    const int n = std::min(static_cast<int>(read.size()), kMostLines);
    for (int i = 1; i <= n; ++i) store.lines[static_cast<std::size_t>(i)] = read[static_cast<std::size_t>(i - 1)];
    store.length = store.cutOff ? kMostLines : n + 1;
    store.lines[static_cast<std::size_t>(store.length + 1)] = std::string(kEndMarker);
    return store;
}

std::string storeFault(const tavodoc::Context& ctx, const ExpectedStore& expected)
{
    if (ctx.LENGTE != expected.length)
        return "LENGTE is " + std::to_string(ctx.LENGTE) + ", not " + std::to_string(expected.length);
    if (ctx.EERSTEREGEL != 1) return "EERSTEREGEL is " + std::to_string(ctx.EERSTEREGEL) + ", not 1";
    if (ctx.REGEL.size() != kStoreSize) return "the store has " + std::to_string(ctx.REGEL.size()) + " entries";
    for (std::size_t i = 0; i < kStoreSize; ++i) {
        if (ctx.REGEL[i] == expected.lines[i]) continue;
        return "entry " + std::to_string(i) + " holds " + std::to_string(ctx.REGEL[i].size()) +
               " bytes that differ from the expected " + std::to_string(expected.lines[i].size());
    }
    return {};
}

bool loadingFinished(const tavodoc::Context& ctx)
{
    const auto next = static_cast<std::size_t>(ctx.LENGTE) + 1;
    return ctx.LENGTE >= 1 && next < ctx.REGEL.size() && ctx.REGEL[next] == kEndMarker;
}

}  // namespace fuzz
