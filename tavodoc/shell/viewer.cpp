#include "tavodoc/shell/viewer.h"

#include "kepdorv/desktop_return.h"
#include "tavodoc/document/loader.h"
#include "tavodoc/interaction/command_loop.h"
#include "tavodoc/interaction/screen_frame.h"
#include "tavodoc/shell/adapter_detection.h"
#include "tavodoc/shell/print_screen_hook.h"
#include "tavodoc/shell/trap_handlers.h"
#include "tavodoc/windows/empty_screen.h"

namespace tavodoc {

using namespace kepdorv;
using pc::TrapState;

namespace {

bool mouseDriverPresent(pc::Runtime& pc)
{
    pc::Registers regs;
    regs[AX] = 0;
    pc.interrupt(0x33, regs);
    return regs[AX] != 0;
}

void startUp(Context& ctx)
{
    ctx.VIDEOKAART = detectAdapterClass(ctx.pc);
    // The mouse is used, unless there is no driver to ask.
    ctx.MUISJA = mouseDriverPresent(ctx.pc) ? YES : NO;
    ctx.DISKNUMMER = 11;
    ctx.TEKST = "TAVO.DOC";
    ctx.TITEL = "Uitleg voor het spel TAVO";
    ctx.REGEL.assign(MAXLINES + 50 + 1, std::string());
    ctx.EERSTEREGEL = 0;
    ctx.LENGTE = 0;
    ctx.REGELS = 25;
    ctx.GELUID = YES;
    installPrintScreenHook(ctx);
    defineTraps(ctx);
}

void shutDown(Context& ctx)
{
    ctx.pc.keyTrap(TrapState::Off);
    ctx.pc.userEventTrap(TrapState::Off);
    removePrintScreenHook(ctx);
}

}  // namespace

void runViewer(Context& ctx)
{
    try {
        startUp(ctx);
        DRAWSCREEN(ctx, ctx.REGELS);
        if (!READTEXT(ctx)) QUIT(ctx);
        ctx.loaded = true;
        ctx.pc.userEventTrap(TrapState::On);
        ctx.pc.keyTrap(TrapState::On);
        SCROLLTEXT(ctx);
        shutDown(ctx);
        QUIT(ctx);
    } catch (const pc::ProgramEnd&) {
        throw;
    } catch (...) {
        // The routine vector 5 points at does not outlive the program. No
        // check point on the way out: a waiting F1 or print request would
        // run its handler, and a display that stops the machine would stop
        // it again before the vector is back.
        removePrintScreenHookAfterError(ctx);
        throw;
    }
}

void QUIT(Context& ctx)
{
    EMPTYSCREEN(ctx, 25);
    ctx.pc.showCursor(true);
    removePrintScreenHook(ctx);
    TERUGNAARDESKTOP(ctx);
}

}  // namespace tavodoc
