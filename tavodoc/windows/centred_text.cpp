#include "tavodoc/windows/centred_text.h"

namespace tavodoc {

void CENTREER(Context& ctx, std::string_view T, Integer row)
{
    ctx.pc.locate(row, 40 - static_cast<int>(T.size()) / 2);
    ctx.pc.printLine(T);
}

}  // namespace tavodoc
