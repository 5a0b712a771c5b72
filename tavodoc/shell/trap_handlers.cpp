#include "tavodoc/shell/trap_handlers.h"

#include "tavodoc/printing/print_job.h"
#include "tavodoc/windows/help_screens.h"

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

void PRINTSCREEN(Context& ctx)
{
    ctx.pc.userEventTrap(TrapState::Off);
    TEXTTOPRINTER(ctx);
    ctx.pc.userEventTrap(TrapState::On);
}

void defineTraps(Context& ctx)
{
    ctx.pc.onUserEvent([&ctx] { PRINTSCREEN(ctx); });
    ctx.pc.onKey([&ctx] { SHOWHELP(ctx); });
}

}  // namespace tavodoc
