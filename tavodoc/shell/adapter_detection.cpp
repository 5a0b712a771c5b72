#include "tavodoc/shell/adapter_detection.h"

#include "kepdorv/kit.h"

namespace tavodoc {

using namespace kepdorv;

namespace {

struct EgaAnswer {
    bool present = false;
    bool monochrome = false;
};

EgaAnswer egaTest(pc::Runtime& pc)
{
    pc::Registers regs;
    regs[AX] = 0x1200;
    regs[BX] = 0xFF10;
    regs[CX] = 0x000F;
    pc.interrupt(0x10, regs);
    const int cl = regs[CX] & 0xFF, bh = regs[BX] >> 8, bl = regs[BX] & 0xFF;
    return {cl < 0x0C && bh <= 1 && bl <= 3, bh == 1};
}

bool vgaTest(pc::Runtime& pc)
{
    pc::Registers regs;
    regs[AX] = 0x1A00;
    pc.interrupt(0x10, regs);
    const int al = regs[AX] & 0xFF, bl = regs[BX] & 0xFF;
    return al == 0x1A && (bl == 0x07 || bl == 0x08 || bl == 0x0B || bl == 0x0C);
}

// A Hercules card's status bit 7 toggles with its vertical sync; an MDA's
// stays as it is.
bool herculesTest(pc::Runtime& pc)
{
    const int first = pc.inp(0x3BA) & 0x80;
    int differing = 0;
    for (int i = 0; i < 32768 && differing < 10; ++i) {
        if ((pc.inp(0x3BA) & 0x80) != first) ++differing;
    }
    return differing >= 10;
}

}  // namespace

std::uint8_t detectAdapterClass(pc::Runtime& pc)
{
    pc::Registers regs;
    regs[AX] = 0x0F00;
    pc.interrupt(0x10, regs);
    const int mode = regs[AX] & 0xFF;

    std::uint8_t found = 0;
    if (mode == 7) {
        found |= MONO_MODE;
        const auto ega = egaTest(pc);
        if (ega.present && ega.monochrome) return found | EGA_MONO;
        if (herculesTest(pc)) found |= HERCULES;
        return found;
    }
    if (mode < 7) {
        found |= COLOUR_MODE;
        if (!egaTest(pc).present) return vgaTest(pc) ? static_cast<std::uint8_t>(found | VGA_MCGA) : found;
    }
    if (const auto ega = egaTest(pc); ega.present) {
        found = ega.monochrome ? (MONO_MODE | EGA_MONO) : (COLOUR_MODE | EGA_COLOUR);
    }
    if (vgaTest(pc)) found |= VGA_MCGA;
    return found;
}

}  // namespace tavodoc
