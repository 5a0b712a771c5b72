#include "tavodoc/windows/bars.h"

#include <string>

#include "tavodoc/windows/centred_text.h"

namespace tavodoc {

using namespace kepdorv;

void drawTopBar(Context& ctx, Integer edges, Integer foreground, Integer background)
{
    auto& pc = ctx.pc;
    pc.locate(1, 1);
    pc.color(edges, background);
    pc.print("\xDD");
    pc.color(foreground, background);
    pc.print(std::string(78, ' '));
    pc.color(edges, background);
    pc.print("\xDE");
    pc.color(foreground, background);
}

void openNoticeBar(Context& ctx) { drawTopBar(ctx, ZWART, HELPF, HELPB); }

void restoreTitleBar(Context& ctx)
{
    drawTopBar(ctx, STATUSF, STATUSF, STATUSB);
    CENTREER(ctx, ctx.TITEL, 1);
    ctx.pc.color(GRIJS, ZWART);
}

void writeCounter(Context& ctx, Integer row, std::string_view picture, std::initializer_list<int> numbers)
{
    auto& pc = ctx.pc;
    pc.color(STATUSF, STATUSB);
    pc.locate(row, 72);
    pc.printUsing(picture, numbers);
    pc.color(GRIJS, ZWART);
}

}  // namespace tavodoc
