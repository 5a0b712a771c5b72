#include "tavodoc/interaction/screen_frame.h"

#include <string>

#include "tavodoc/shell/empty_screen.h"
#include "tavodoc/windows/centred_text.h"

namespace tavodoc {

namespace {
// Character 24 and 25 are the arrows, 186 the double vertical line.
constexpr const char* kLegend[] = {
    "Toetsen: <", "\x18", "><", "\x19", "><PgDn><PgUp> \xBA ", "F1=Help \xBA ", "<Esc> KEP Desktop \xBA ", "Regelnr:"};
}  // namespace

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

void DRAWSCREEN(Context& ctx, Integer n)
{
    auto& pc = ctx.pc;
    EMPTYSCREEN(ctx, n);
    CENTREER(ctx, ctx.TITEL, 1);
    pc.locate(n, 3);
    for (const char* piece : kLegend) pc.print(piece);
    pc.locate(n, 72);
    pc.printUsing("###/###", {ctx.EERSTEREGEL, ctx.LENGTE});
    pc.color(kepdorv::GRIJS, kepdorv::ZWART);
}

}  // namespace tavodoc
