#include "tavodoc/shell/trap_handlers.h"

#include "tavodoc/printing/print_job.h"
#include "tavodoc/windows/help_screens.h"
#include "tavodoc/windows/screen_copy.h"

namespace tavodoc {

using pc::TrapState;

void SHOWHELP(Context& ctx)
{
    ctx.pc.userEventTrap(TrapState::Off);
    HELPSCREEN(ctx);
    ctx.pc.userEventTrap(TrapState::On);
}

void SHOWSEARCHHELP(Context& ctx)
{
    ctx.pc.userEventTrap(TrapState::Off);
    SEARCHHELPSCREEN(ctx);
    ctx.pc.userEventTrap(TrapState::On);
}

// The job may have been asked for in the middle of any work, such as typing
// a search: the screen, the cursor and the colour are put back as they were.
void PRINTSCREEN(Context& ctx)
{
    auto& pc = ctx.pc;
    pc.userEventTrap(TrapState::Off);
    const auto screen = copyScreen(ctx);
    const int row = pc.csrlin(), column = pc.pos();
    const auto colour = pc.currentColour();
    TEXTTOPRINTER(ctx);
    putScreenBack(ctx, screen);
    pc.locate(row, column);
    pc.color(colour.foreground, colour.background);
    pc.userEventTrap(TrapState::On);
}

void defineTraps(Context& ctx)
{
    ctx.pc.onUserEvent([&ctx] { PRINTSCREEN(ctx); });
    ctx.pc.onKey([&ctx] { SHOWHELP(ctx); });
}

}  // namespace tavodoc
