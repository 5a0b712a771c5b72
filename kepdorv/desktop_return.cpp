#include "kepdorv/desktop_return.h"

namespace kepdorv {

void TERUGNAARDESKTOP(Kit& kit)
{
    auto& pc = kit.pc;
    pc.screen(0);
    pc.color(GRIJS, ZWART);
    pc.cls();
    pc.printLine(FAREWELL);
    pc.end();
}

}  // namespace kepdorv
