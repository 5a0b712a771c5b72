#include "platform/bios.h"

namespace pc {

bool printerBios(Printer& printer, Registers& regs)
{
    if (regs[Reg::Dx] != 0) {
        regs.setHigh(Reg::Ax, kPrinterTimeOut);  // only LPT1 is fitted
        return true;
    }
    switch (regs.high(Reg::Ax)) {
    case 0x00: {
        const char byte = static_cast<char>(regs.low(Reg::Ax));
        const bool sent = printer.target().send(std::string_view(&byte, 1));
        regs.setHigh(Reg::Ax, static_cast<std::uint8_t>(printer.status() | (sent ? 0 : kPrinterTimeOut)));
        return true;
    }
    case 0x01:
    case 0x02: regs.setHigh(Reg::Ax, printer.status()); return true;
    default: return false;
    }
}

}  // namespace pc
