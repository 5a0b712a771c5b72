#include "pc/bios.h"

namespace pc {

namespace {
constexpr std::uint16_t kInvalidFunction = 1;
}

bool dosServices(InterruptVectors& vectors, Registers& regs)
{
    switch (regs.high(Reg::Ax)) {
    case 0x25: vectors.set(regs.low(Reg::Ax), FarPointer{regs[Reg::Ds], regs[Reg::Dx]}); return true;
    case 0x35: {
        const auto vector = vectors.get(regs.low(Reg::Ax));
        regs[Reg::Es] = vector.segment;
        regs[Reg::Bx] = vector.offset;
        return true;
    }
    default:
        regs[Reg::Ax] = kInvalidFunction;
        regs.setFlag(kCarryFlag, true);
        return false;
    }
}

}  // namespace pc
