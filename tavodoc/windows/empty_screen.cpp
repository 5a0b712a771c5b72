#include "tavodoc/windows/empty_screen.h"

#include <string>

namespace tavodoc {

namespace {
const std::string kBar = std::string(1, '\xDD') + std::string(78, ' ') + std::string(1, '\xDE');
constexpr char kSideLine = '\xB3';
}  // namespace

void EMPTYSCREEN(Context& ctx, Integer n)
{
    auto& pc = ctx.pc;
    pc.screen(0, 0, 0, 0);
    pc.color(kepdorv::GRIJS, kepdorv::ZWART, kepdorv::ZWART);
    pc.width(80, n);
    pc.cls();
    pc.color(STATUSF, STATUSB);
    pc.locate(1, 1);
    pc.showCursor(false);
    pc.print(kBar);
    pc.color(WINDOWF, WINDOWB);
    for (int row = 2; row <= n - 1; ++row) {
        pc.locate(row, 1);
        pc.print(std::string_view(&kSideLine, 1));
        pc.locate(row, 80);
        pc.print(std::string_view(&kSideLine, 1));
    }
    pc.color(STATUSF, STATUSB);
    pc.locate(n, 1);
    pc.print(kBar);
}

}  // namespace tavodoc
