#pragma once
// The interrupt services of the PC, each a thin dispatcher on the function
// number over its device. A function the real service does not offer on
// this machine leaves the registers as they were, or sets the carry flag
// where DOS would. Each returns false for a function the real service has
// but this emulation does not, which the machine records.

#include "pc/dos_files.h"
#include "pc/interrupt_vectors.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/printer.h"
#include "pc/registers.h"
#include "pc/video.h"

namespace pc {

class Machine;

bool videoBios(Video& video, Registers& regs);                        // INT 10h
bool keyboardBios(Machine& machine, Registers& regs);                 // INT 16h
bool printerBios(Printer& printer, Registers& regs);                  // INT 17h
bool mouseDriver(Mouse& mouse, const Video& video, Registers& regs);  // INT 33h
bool dosServices(InterruptVectors& vectors, Registers& regs);         // INT 21h
// The BIOS routine behind interrupt 5: the text of the screen to LPT1.
void biosPrintScreen(const Video& video, Printer& printer);

}  // namespace pc
