#include "tavodoc/document/text_window.h"

#include <cstdlib>

#include "tavodoc/document/colour_interpreter.h"
#include "tavodoc/windows/bars.h"

namespace tavodoc {

using namespace kepdorv;

const std::string& storedLine(const Context& ctx, int index)
{
    static const std::string kEmpty;
    if (index < 0 || index >= static_cast<int>(ctx.REGEL.size())) return kEmpty;
    return ctx.REGEL[static_cast<std::size_t>(index)];
}

void showTopLine(Context& ctx, Integer line) { writeCounter(ctx, ctx.REGELS, "###", {line}); }

void REFRESHSCREEN(Context& ctx, Integer CURPOS, Integer SCREENSIZE)
{
    auto& pc = ctx.pc;
    pc.locate(2, 1);
    pc.color(GRIJS, ZWART);
    for (int I = CURPOS; I <= CURPOS + SCREENSIZE - 3; ++I) {
        pc.locate(pc.csrlin(), 2);
        SHOWANSI(ctx, storedLine(ctx, I));
    }
    writeCounter(ctx, SCREENSIZE, "###", {CURPOS});
}

void SCROLLWINDOW(Context& ctx, Integer DIRECTION, Integer top, Integer left, Integer bottom, Integer right)
{
    pc::Registers regs;
    const int function = DIRECTION >= 0 ? 0x06 : 0x07;
    regs[AX] = static_cast<std::uint16_t>(function << 8 | (std::abs(DIRECTION) & 0xFF));
    regs[BX] = 0x0700;
    regs[CX] = static_cast<std::uint16_t>((top - 1) << 8 | (left - 1));
    regs[DX] = static_cast<std::uint16_t>((bottom - 1) << 8 | (right - 1));
    ctx.pc.interrupt(0x10, regs);
}

}  // namespace tavodoc
