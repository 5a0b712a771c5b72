#include "tavodoc/windows/framed_window.h"

#include <algorithm>
#include <string>

namespace tavodoc {

using namespace kepdorv;

namespace {

constexpr char kFullBlock = '\xDB', kLowerHalf = '\xDC', kUpperHalf = '\xDF';

bool onScreen(Context& ctx, int row, int column)
{
    return row >= 1 && row <= ctx.REGELS && column >= 1 && column <= 80;
}

// The background of the cell at the cursor, as the video BIOS reads it.
Integer backgroundAtCursor(Context& ctx)
{
    pc::Registers regs;
    regs[AX] = 0x0800;
    regs[BX] = 0;
    ctx.pc.interrupt(0x10, regs);
    return static_cast<Integer>(((regs[AX] >> 8) & 0x70) >> 4);
}

// A half block in dark grey over what the cell's background was.
void halfBlock(Context& ctx, int row, int column, char block)
{
    if (!onScreen(ctx, row, column)) return;
    ctx.pc.locate(row, column);
    ctx.pc.color(SHADOW, backgroundAtCursor(ctx));
    ctx.pc.print(std::string(1, block));
}

}  // namespace

void KADER(Context& ctx, Integer T, Integer L, Integer B, Integer R, Integer C)
{
    auto& pc = ctx.pc;
    const int first = std::max<int>(L, 1), last = std::min<int>(R - 1, 80);
    for (int r = T; r <= B; ++r) {
        if (r < 1 || r > ctx.REGELS) continue;
        pc.color(ZWART, C);
        if (first <= last) {
            pc.locate(r, first);
            pc.print(std::string(static_cast<std::size_t>(last - first + 1), ' '));
        }
        if (r == T) {
            halfBlock(ctx, r, R, kLowerHalf);
        } else if (onScreen(ctx, r, R)) {
            pc.locate(r, R);
            pc.color(SHADOW, ZWART);
            pc.print(std::string(1, kFullBlock));
        }
    }
    for (int c = L + 1; c <= R; ++c) halfBlock(ctx, B + 1, c, kUpperHalf);
    pc.color(GRIJS, ZWART);
}

}  // namespace tavodoc
