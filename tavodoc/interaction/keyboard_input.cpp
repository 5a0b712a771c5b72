#include "tavodoc/interaction/keyboard_input.h"

#include <cstdlib>
#include <string>

#include "tavodoc/shell/key_codes.h"

namespace tavodoc {

using namespace kepdorv;

namespace {

constexpr int kThreshold = 6;

// The key string of the mouse step this pass, or "" for none.
std::string mouseStep(Context& ctx)
{
    pc::Registers regs;
    regs[AX] = 0x0B;
    ctx.pc.interrupt(0x33, regs);
    int H = static_cast<std::int16_t>(regs[CX]), V = static_cast<std::int16_t>(regs[DX]);
    if (std::abs(H) < kThreshold) H = 0;
    if (std::abs(V) < kThreshold) V = 0;
    if (std::abs(H) > std::abs(V)) return toets::keyString(H > 0 ? toets::RIGHT : toets::LEFT);
    if (std::abs(V) > std::abs(H)) return toets::keyString(V > 0 ? toets::DOWN : toets::UP);
    return {};
}

}  // namespace

Integer INGEDRUKTETOETS(Context& ctx)
{
    std::string key;
    while (key.empty()) {
        key = ctx.pc.inkey();
        if (ctx.MUISJA) {
            const auto step = mouseStep(ctx);
            if (!step.empty()) {
                key = step;
                if (step == ctx.LASTKEY) {
                    key.clear();
                    ctx.LASTKEY.clear();
                }
            }
        }
        if (key.empty()) ctx.pc.idle();
    }
    ctx.LASTKEY = key;
    return toets::codeOf(key);
}

}  // namespace tavodoc
