#include "pc/bios.h"

namespace pc {

namespace {

// Function 00h: one byte, taken now or timed out.
std::uint8_t printByte(Printer& printer, char byte)
{
    bool taken = false;
    try {
        taken = printer.write(std::string_view(&byte, 1)) == 1;
    } catch (const PrinterFault&) {
    }
    return static_cast<std::uint8_t>(printer.status() | (taken ? 0 : kPrinterTimeOut));
}

}  // namespace

bool printerBios(Printer& printer, Registers& regs)
{
    if (regs[Reg::Dx] != 0) {
        regs.setHigh(Reg::Ax, kPrinterTimeOut);  // only LPT1 is fitted
        return true;
    }
    switch (regs.high(Reg::Ax)) {
    case 0x00: regs.setHigh(Reg::Ax, printByte(printer, static_cast<char>(regs.low(Reg::Ax)))); return true;
    case 0x01:
    case 0x02: regs.setHigh(Reg::Ax, printer.status()); return true;
    default: return false;
    }
}

}  // namespace pc
