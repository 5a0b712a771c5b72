#include "tavodoc/shell/print_screen_hook.h"

namespace tavodoc {

using namespace kepdorv;

void GETINTERRUPTVECTOR(Context& ctx, int number, std::uint16_t& segment, std::uint16_t& offset)
{
    pc::Registers regs;
    regs[AX] = static_cast<std::uint16_t>(0x3500 + number);
    ctx.pc.interrupt(0x21, regs);
    segment = regs[ES];
    offset = regs[BX];
}

void SETINTERRUPTVECTOR(Context& ctx, int number, std::uint16_t segment, std::uint16_t offset)
{
    pc::Registers regs;
    regs[AX] = static_cast<std::uint16_t>(0x2500 + number);
    regs[DS] = segment;
    regs[DX] = offset;
    ctx.pc.interrupt(0x21, regs);
}

// Runs inside the BIOS keyboard interrupt: no screen, no DOS, no check point.
// A press while the document is still loading or already printing is lost.
void INT5(Context& ctx)
{
    if (ctx.loaded && !ctx.printing) ctx.pc.setUEvent();
}

void installPrintScreenHook(Context& ctx)
{
    GETINTERRUPTVECTOR(ctx, 5, ctx.INT5SEG, ctx.INT5PTR);
    if (!ctx.int5Routine) ctx.int5Routine = ctx.pc.routineAddress([&ctx] { INT5(ctx); });
    SETINTERRUPTVECTOR(ctx, 5, ctx.int5Routine->segment, ctx.int5Routine->offset);
}

void removePrintScreenHook(Context& ctx)
{
    if (!ctx.int5Routine) return;
    std::uint16_t segment = 0, offset = 0;
    GETINTERRUPTVECTOR(ctx, 5, segment, offset);
    if (pc::FarPointer{segment, offset} == *ctx.int5Routine) SETINTERRUPTVECTOR(ctx, 5, ctx.INT5SEG, ctx.INT5PTR);
}

void removePrintScreenHookAfterError(Context& ctx)
{
    if (!ctx.int5Routine) return;
    pc::Registers regs;
    regs[AX] = 0x3505;
    ctx.pc.interruptWithoutCheckPoint(0x21, regs);
    if (pc::FarPointer{regs[ES], regs[BX]} != *ctx.int5Routine) return;
    regs = {};
    regs[AX] = 0x2505;
    regs[DS] = ctx.INT5SEG;
    regs[DX] = ctx.INT5PTR;
    ctx.pc.interruptWithoutCheckPoint(0x21, regs);
}

}  // namespace tavodoc
