#pragma once
// The Print-Screen key while the viewer runs: interrupt 5 points at INT5,
// which only raises the print request with SETUEVENT; the print-request
// trap turns that into a print of the document. The vector found at
// start-up is put back on every way out.

#include <cstdint>

#include "tavodoc/shell/context.h"

namespace tavodoc {

void GETINTERRUPTVECTOR(Context& ctx, int number, std::uint16_t& segment, std::uint16_t& offset);
void SETINTERRUPTVECTOR(Context& ctx, int number, std::uint16_t segment, std::uint16_t offset);
// The interrupt routine: preserves everything and raises the print request.
void INT5(Context& ctx);

// Saves vector 5 in INT5SEG and INT5PTR and points it at INT5.
void installPrintScreenHook(Context& ctx);
// Puts the saved vector back if vector 5 still points at INT5.
void removePrintScreenHook(Context& ctx);
// The same on the way out after an error, where nothing else may run: its
// DOS calls are no check points.
void removePrintScreenHookAfterError(Context& ctx);

}  // namespace tavodoc
