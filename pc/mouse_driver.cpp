#include "pc/bios.h"

namespace pc {

bool mouseDriver(Mouse& mouse, const Video& video, Registers& regs)
{
    mouse.setRows(video.rows());
    switch (regs[Reg::Ax]) {
    case 0x00:
        mouse.reset(video.rows());
        regs[Reg::Ax] = 0xFFFF;
        regs[Reg::Bx] = 3;
        return true;
    case 0x03:
        regs[Reg::Bx] = mouse.buttons();
        regs[Reg::Cx] = static_cast<std::uint16_t>(mouse.x());
        regs[Reg::Dx] = static_cast<std::uint16_t>(mouse.y());
        return true;
    case 0x0B: {
        const auto motion = mouse.takeMotion();
        regs[Reg::Cx] = static_cast<std::uint16_t>(motion.horizontal);
        regs[Reg::Dx] = static_cast<std::uint16_t>(motion.vertical);
        return true;
    }
    default: return false;
    }
}

}  // namespace pc
