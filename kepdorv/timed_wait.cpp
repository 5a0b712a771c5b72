#include "kepdorv/timed_wait.h"

namespace kepdorv {

namespace {

bool buttonDown(Kit& kit)
{
    pc::Registers regs;
    regs[AX] = 3;
    kit.pc.interrupt(0x33, regs);
    return (regs[BX] & 7) != 0;
}

}  // namespace

void WACHTOPREACTIE(Kit& kit, float SEC)
{
    auto& pc = kit.pc;
    Integer REACTIE = NO;
    const float BEGIN = pc.timer();
    const float MAXIMUMTIJD = BEGIN + SEC;
    while (!REACTIE) {
        if (!pc.inkey().empty()) REACTIE = YES;
        if (kit.MUISJA && buttonDown(kit)) {
            while (buttonDown(kit)) pc.idle();
            REACTIE = YES;
        }
        // Past midnight the clock starts again at 0; count on from the day's end.
        float NU = pc.timer();
        if (NU < BEGIN) NU += static_cast<float>(pc::kSecondsPerDay);
        if (NU > MAXIMUMTIJD && SEC > 0) REACTIE = YES;
        if (!REACTIE) pc.idle();
    }
}

}  // namespace kepdorv
