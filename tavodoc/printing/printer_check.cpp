#include "tavodoc/printing/printer_check.h"

#include <string>

#include "pc/printer.h"

#include "tavodoc/shell/key_codes.h"
#include "tavodoc/windows/message_box.h"

namespace tavodoc {

using namespace kepdorv;

namespace {

// The problem the status byte shows; when there are several, the last one
// in this order.
std::string problemOf(int LPT1)
{
    std::string FOUT;
    if (LPT1 & pc::kPrinterTimeOut) FOUT = "Time-out error.";
    if (LPT1 & pc::kPrinterIoError) FOUT = "I/O error.";
    if (!(LPT1 & pc::kPrinterNotBusy)) FOUT = "Printer is nog bezig.";
    if (!(LPT1 & pc::kPrinterSelected)) FOUT = "Printer staat off-line.";
    if (LPT1 & pc::kPrinterOutOfPaper) FOUT = "Het papier is op.";
    return FOUT;
}

}  // namespace

Integer PRINTEROK(Context& ctx)
{
    auto& pc = ctx.pc;
    for (;;) {
        pc::Registers regs;
        regs[AX] = 0x0200;
        regs[DX] = 0;
        pc.interrupt(0x17, regs);
        const std::string FOUT = problemOf(regs[AX] >> 8);
        if (FOUT.empty()) return YES;
        ERRORMESSAGE(ctx, "Geen reactie: " + FOUT, "<Esc> voor opheffen, andere toets voor herhalen.");
        if (toets::codeOf(pc.inkey()) == toets::ESC) return NO;
        pc.delay(0.5);
    }
}

}  // namespace tavodoc
