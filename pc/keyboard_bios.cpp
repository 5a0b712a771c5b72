/*
 * Serves the keyboard functions selected by AH, passing keys from the machine's buffer to the
 * program in AX; an unknown function returns false and leaves the registers untouched.
 */
#include "pc/bios.h"
#include "pc/machine.h"

namespace pc {

namespace {
void putKey(Registers& regs, BiosKey key)
{
    regs.setLow(Reg::Ax, key.ascii);
    regs.setHigh(Reg::Ax, key.scan);
}
}  // namespace

bool keyboardBios(Machine& machine, Registers& regs)
{
    auto& keyboard = machine.keyboard();
    switch (regs.high(Reg::Ax)) {
    case 0x00:
    case 0x10:
        while (!keyboard.peek()) machine.idle();
        // The wait above ends only once a key is buffered, so this pop cannot come back empty.
        putKey(regs, *keyboard.pop());
        return true;
    case 0x01:
    case 0x11:
        if (auto key = keyboard.peek()) {
            putKey(regs, *key);
            regs.setFlag(kZeroFlag, false);
        } else {
            regs.setFlag(kZeroFlag, true);
        }
        return true;
    case 0x02:
    case 0x12: regs.setLow(Reg::Ax, 0); return true;
    default: return false;
    }
}

}  // namespace pc
