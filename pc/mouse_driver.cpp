/*
 * Maps mouse driver functions, chosen by AX, onto the Mouse object and puts its answers back into
 * the registers.
 */
#include "pc/bios.h"

namespace pc {

bool mouseDriver(Mouse& mouse, const Video& video, Registers& regs)
{
    // Done on every call, so that after a change to fewer rows the pointer is pulled back onto the
    // screen before its position is reported.
    mouse.setRows(video.rows());
    switch (regs[Reg::Ax]) {
    case 0x00:
        mouse.reset(video.rows());
        regs[Reg::Ax] = 0xFFFF;
        regs[Reg::Bx] = 3;
        return true;
    case 0x03:
        regs[Reg::Bx] = mouse.readButtons();
        regs[Reg::Cx] = static_cast<std::uint16_t>(mouse.x());
        regs[Reg::Dx] = static_cast<std::uint16_t>(mouse.y());
        return true;
    case 0x0B: {
        const auto motion = mouse.takeMotion();
        // Negative motion travels as two's complement: -1 becomes FFFFh.
        regs[Reg::Cx] = static_cast<std::uint16_t>(motion.horizontal);
        regs[Reg::Dx] = static_cast<std::uint16_t>(motion.vertical);
        return true;
    }
    case 0x05:
    case 0x06: {
        const int button = regs[Reg::Bx];
        // The count arrays have three entries, so a larger number must not get through.
        if (button > 2) return false;
        // AX still holds the function number here; the next line overwrites it with the button
        // state.
        const auto transitions = regs[Reg::Ax] == 0x05 ? mouse.takePresses(button) : mouse.takeReleases(button);
        regs[Reg::Ax] = mouse.buttons();
        regs[Reg::Bx] = transitions.count;
        regs[Reg::Cx] = static_cast<std::uint16_t>(transitions.x);
        regs[Reg::Dx] = static_cast<std::uint16_t>(transitions.y);
        return true;
    }
    default: return false;
    }
}

}  // namespace pc
