#include "tavodoc/interaction/search.h"

#include <cmath>
#include <string>

#include "kepdorv/timed_wait.h"
#include "tavodoc/document/text_window.h"
#include "tavodoc/interaction/line_input.h"
#include "tavodoc/shell/trap_handlers.h"
#include "tavodoc/windows/bars.h"
#include "tavodoc/windows/centred_text.h"
#include "tavodoc/windows/message_box.h"

namespace tavodoc {

using namespace kepdorv;

namespace {

// A to Z only, as the PC's upper-casing does.
std::string upperCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Looks from the line after the top line on; a hit becomes the top line.
bool scan(Context& ctx, const std::string& ZOEK)
{
    const int from = ctx.EERSTEREGEL + 1;
    for (int I = from; I <= ctx.LENGTE; ++I) {
        if (upperCase(storedLine(ctx, I)).find(ZOEK) != std::string::npos) {
            ctx.EERSTEREGEL = static_cast<Integer>(I);
            return true;
        }
        if (ctx.GELUID) ctx.pc.sound(std::rint(110 + 110.0 * I / (ctx.LENGTE - ctx.EERSTEREGEL)), 0.1);
    }
    return false;
}

}  // namespace

void searchText(Context& ctx)
{
    auto& pc = ctx.pc;
    pc.onKey([&ctx] { SHOWSEARCHHELP(ctx); });
    openNoticeBar(ctx);
    pc.locate(1, 3);
    pc.print("Zoek: ");
    const std::string ZOEK = upperCase(TEXTINPUT(ctx));
    if (ZOEK.empty()) {
        pc.delay(0.5);
        showMessage(ctx, "Er wordt niets gezocht...", "Druk op een toets.");
    } else {
        pc.locate(1, 3);
        pc.print(std::string(7 + ZOEK.size(), ' '));
        CENTREER(ctx, "Zoeken naar `" + ZOEK + "' vanaf regel " + std::to_string(ctx.EERSTEREGEL + 1) + "...", 1);
        WACHTOPREACTIE(ctx, 0.5f);
        if (!scan(ctx, ZOEK)) {
            showMessage(ctx, "`" + ZOEK + "' niet gevonden...", "Druk op een toets.");
        }
    }
    restoreTitleBar(ctx);
    REFRESHSCREEN(ctx, ctx.EERSTEREGEL, ctx.REGELS);
    pc.onKey([&ctx] { SHOWHELP(ctx); });
}

}  // namespace tavodoc
