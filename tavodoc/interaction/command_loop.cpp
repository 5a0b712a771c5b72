#include "tavodoc/interaction/command_loop.h"

#include <algorithm>

#include "tavodoc/document/colour_interpreter.h"
#include "tavodoc/document/contents.h"
#include "tavodoc/document/text_window.h"
#include "tavodoc/interaction/keyboard_input.h"
#include "tavodoc/interaction/search.h"
#include "tavodoc/interaction/toggles.h"
#include "tavodoc/printing/print_job.h"
#include "tavodoc/shell/key_codes.h"
#include "tavodoc/windows/message_box.h"

namespace tavodoc {

using namespace kepdorv;
using pc::TrapState;

namespace {

void lineFurther(Context& ctx)
{
    if (ctx.EERSTEREGEL > ctx.LENGTE) return;
    ++ctx.EERSTEREGEL;
    SCROLLWINDOW(ctx, DOWN, 2, 2, static_cast<Integer>(ctx.REGELS - 1), 79);
    ctx.pc.locate(ctx.REGELS - 1, 2);
    SHOWANSI(ctx, storedLine(ctx, ctx.EERSTEREGEL + ctx.REGELS - 3));
    showTopLine(ctx, ctx.EERSTEREGEL);
}

void lineBack(Context& ctx)
{
    if (ctx.EERSTEREGEL <= 1) return;
    --ctx.EERSTEREGEL;
    SCROLLWINDOW(ctx, UP, 2, 2, static_cast<Integer>(ctx.REGELS - 1), 79);
    ctx.pc.locate(2, 2);
    SHOWANSI(ctx, storedLine(ctx, ctx.EERSTEREGEL));
    showTopLine(ctx, ctx.EERSTEREGEL);
}

// The top line that puts the end marker in the bottom row, but at least 1.
Integer lastPage(const Context& ctx) { return static_cast<Integer>(std::max(ctx.LENGTE - ctx.REGELS + 4, 1)); }

void jump(Context& ctx, int topLine)
{
    ctx.EERSTEREGEL = static_cast<Integer>(topLine);
    REFRESHSCREEN(ctx, ctx.EERSTEREGEL, ctx.REGELS);
}

bool confirmLeaving(Context& ctx)
{
    ERRORMESSAGE(ctx, "Wilt U echt terug naar de KEP Desktop?", "Type J voor Ja, of N voor Nee.");
    const auto answer = ctx.pc.inkey();
    return answer == "J" || answer == "j";
}

}  // namespace

void SCROLLTEXT(Context& ctx)
{
    for (;;) {
        const Integer TOETS = INGEDRUKTETOETS(ctx);
        ctx.pc.userEventTrap(TrapState::Off);
        const int page = ctx.REGELS - 3;
        switch (TOETS) {
        case toets::ESC:
            if (confirmLeaving(ctx)) return;
            break;
        case toets::DOWN:
        case toets::ENTER: lineFurther(ctx); break;
        case toets::UP: lineBack(ctx); break;
        case toets::PGDN: jump(ctx, std::min<int>(ctx.EERSTEREGEL + page, lastPage(ctx))); break;
        case toets::PGUP: jump(ctx, std::max(ctx.EERSTEREGEL - page, 1)); break;
        case toets::HOME: jump(ctx, 1); break;
        case toets::END: jump(ctx, lastPage(ctx)); break;
        case 'I':
        case 'i': TABLEOFCONTENTS(ctx); break;
        case 'P':
        case 'p': TEXTTOPRINTER(ctx); break;
        case 'Z':
        case 'z': searchText(ctx); break;
        case 'G':
        case 'g': toggleSound(ctx); break;
        case 'R':
        case 'r': toggleRows(ctx); break;
        default: break;
        }
        ctx.pc.userEventTrap(TrapState::On);
    }
}

}  // namespace tavodoc
