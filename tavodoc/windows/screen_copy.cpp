#include "tavodoc/windows/screen_copy.h"

#include "tavodoc/windows/sweeps.h"

namespace tavodoc {

namespace {

constexpr std::size_t kCopySize = 8000;

std::uint16_t videoSegment(const Context& ctx)
{
    return (ctx.VIDEOKAART & (kepdorv::MONO_MODE | kepdorv::HERCULES)) ? 0xB000 : 0xB800;
}

}  // namespace

std::string copyScreen(Context& ctx) { return ctx.pc.readMemory(videoSegment(ctx), 0, kCopySize); }

void putScreenBack(Context& ctx, const std::string& copy) { ctx.pc.writeMemory(videoSegment(ctx), 0, copy); }

std::string SAVESCREEN(Context& ctx)
{
    FWEEP(ctx);
    return copyScreen(ctx);
}

void RESTORESCREEN(Context& ctx, const std::string& copy)
{
    FWOP(ctx);
    putScreenBack(ctx, copy);
}

}  // namespace tavodoc
