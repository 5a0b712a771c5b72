#include "tavodoc/document/loader.h"

#include <string>

#include "tavodoc/document/colour_interpreter.h"
#include "tavodoc/windows/bars.h"
#include "tavodoc/windows/centred_text.h"
#include "tavodoc/windows/message_box.h"

namespace tavodoc {

using namespace kepdorv;

namespace {

// A message box whose key is discarded; the reader goes back to the desktop.
Integer giveUp(Context& ctx, const std::string& message)
{
    showMessage(ctx, message, "Druk op een toets voor de KEP Desktop.");
    return NO;
}

}  // namespace

Integer READTEXT(Context& ctx)
{
    auto& pc = ctx.pc;
    if (!pc.findFile(ctx.TEKST)) return giveUp(ctx, "Bestand " + ctx.TEKST + " niet gevonden...");

    openNoticeBar(ctx);
    CENTREER(ctx, "Inlezen: " + ctx.TEKST, 1);
    pc.color(GRIJS, ZWART);
    if (pc.open(1, ctx.TEKST) != pc::FileError::None)
        return giveUp(ctx, "Bestand " + ctx.TEKST + " kan niet gelezen worden...");

    ctx.EERSTEREGEL = 1;
    ctx.LENGTE = 1;
    while (!pc.eof(1)) {
        auto& line = ctx.REGEL[static_cast<std::size_t>(ctx.LENGTE)];
        if (pc.lineInput(1, line) != pc::FileError::None) {
            // What was read stays; the viewer goes on as after a complete read.
            line.clear();
            showMessage(ctx, "Bestand " + ctx.TEKST + " kan niet verder gelezen worden...",
                        "Druk op een toets om door te gaan.");
            break;
        }
        if (ctx.LENGTE < ctx.REGELS - 1) {
            pc.locate(ctx.LENGTE + 1, 2);
            SHOWANSI(ctx, line);
        }
        writeCounter(ctx, ctx.REGELS, "###/###", {1, ctx.LENGTE});
        ++ctx.LENGTE;
        if (ctx.LENGTE == MAXLINES + 1) {
            showMessage(ctx,
                        "Van bestand " + ctx.TEKST + " worden alleen de eerste " + std::to_string(MAXLINES) +
                            " regels gelezen...",
                        "Druk op een toets om door te gaan.");
            ctx.LENGTE = MAXLINES;
            break;
        }
    }
    pc.close(1);

    restoreTitleBar(ctx);
    ctx.REGEL[static_cast<std::size_t>(ctx.LENGTE + 1)] = END_OF_FILE_MARKER;
    return YES;
}

}  // namespace tavodoc
