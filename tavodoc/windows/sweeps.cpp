#include "tavodoc/windows/sweeps.h"

namespace tavodoc {

void FWEEP(Context& ctx)
{
    if (!ctx.GELUID) return;
    for (int frequency = 500; frequency <= 1500; frequency += 200) ctx.pc.sound(frequency, 0.2);
}

void FWOP(Context& ctx)
{
    if (!ctx.GELUID) return;
    for (int frequency = 1500; frequency >= 500; frequency -= 200) ctx.pc.sound(frequency, 0.2);
}

}  // namespace tavodoc
