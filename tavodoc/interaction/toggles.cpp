#include "tavodoc/interaction/toggles.h"

#include <string>

#include "tavodoc/document/text_window.h"
#include "tavodoc/interaction/screen_frame.h"
#include "tavodoc/windows/message_box.h"
#include "tavodoc/windows/sweeps.h"

namespace tavodoc {

using namespace kepdorv;

Integer MAXREGELS(const Context& ctx)
{
    if (ctx.VIDEOKAART & VGA_MCGA) return 50;
    if (ctx.VIDEOKAART & (EGA_MONO | EGA_COLOUR)) return 43;
    return 25;
}

void toggleRows(Context& ctx)
{
    if (ctx.REGELS == 25) {
        FWEEP(ctx);
        ctx.REGELS = MAXREGELS(ctx);
    } else {
        FWOP(ctx);
        ctx.REGELS = 25;
    }
    DRAWSCREEN(ctx, ctx.REGELS);
    REFRESHSCREEN(ctx, ctx.EERSTEREGEL, ctx.REGELS);
}

void toggleSound(Context& ctx)
{
    ctx.GELUID = ctx.GELUID ? NO : YES;
    const std::string word = ctx.GELUID ? "aan" : "uit";
    showMessage(ctx, "Het geluid is nu " + word + ".", "Druk op een toets.");
}

}  // namespace tavodoc
