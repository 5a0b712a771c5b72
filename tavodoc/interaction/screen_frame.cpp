#include "tavodoc/interaction/screen_frame.h"

#include "tavodoc/windows/bars.h"
#include "tavodoc/windows/centred_text.h"
#include "tavodoc/windows/empty_screen.h"

namespace tavodoc {

namespace {
// Character 24 and 25 are the arrows, 186 the double vertical line.
constexpr const char* kLegend[] = {
    "Toetsen: <", "\x18", "><", "\x19", "><PgDn><PgUp> \xBA ", "F1=Help \xBA ", "<Esc> KEP Desktop \xBA ", "Regelnr:"};
}  // namespace

void DRAWSCREEN(Context& ctx, Integer n)
{
    auto& pc = ctx.pc;
    EMPTYSCREEN(ctx, n);
    CENTREER(ctx, ctx.TITEL, 1);
    pc.locate(n, 3);
    for (const char* piece : kLegend) pc.print(piece);
    writeCounter(ctx, n, "###/###", {ctx.EERSTEREGEL, ctx.LENGTE});
}

}  // namespace tavodoc
