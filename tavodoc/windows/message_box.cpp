#include "tavodoc/windows/message_box.h"

#include <algorithm>

#include "kepdorv/timed_wait.h"
#include "tavodoc/windows/centred_text.h"
#include "tavodoc/windows/framed_window.h"
#include "tavodoc/windows/screen_copy.h"

namespace tavodoc {

using pc::TrapState;

void ERRORMESSAGE(Context& ctx, std::string_view M1, std::string_view M2)
{
    auto& pc = ctx.pc;
    pc.keyTrap(TrapState::Off);
    const auto copy = SAVESCREEN(ctx);
    const Integer M = static_cast<Integer>(ctx.REGELS / 2);
    const auto L = static_cast<Integer>(std::max(M1.size(), M2.size()));
    const auto X = static_cast<Integer>(38 - L / 2);
    KADER(ctx, static_cast<Integer>(M - 1), X, static_cast<Integer>(M + 2), static_cast<Integer>(80 - X), ERRORB);
    pc.color(ERRORF, ERRORB);
    CENTREER(ctx, M1, M);
    CENTREER(ctx, M2, static_cast<Integer>(M + 1));
    while (!pc.keyWaiting()) pc.idle();
    pc.color(kepdorv::GRIJS, kepdorv::ZWART);
    RESTORESCREEN(ctx, copy);
    pc.keyTrap(TrapState::On);
}

void showMessage(Context& ctx, std::string_view M1, std::string_view M2)
{
    ERRORMESSAGE(ctx, M1, M2);
    kepdorv::WACHTOPREACTIE(ctx, 0);
}

}  // namespace tavodoc
