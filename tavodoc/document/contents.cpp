#include "tavodoc/document/contents.h"

#include <algorithm>
#include <array>

#include "kepdorv/timed_wait.h"
#include "tavodoc/windows/framed_window.h"
#include "tavodoc/windows/message_box.h"
#include "tavodoc/windows/screen_copy.h"

namespace tavodoc {

using namespace kepdorv;

namespace {
constexpr int kMostLines = 18;
// Longer lines are cut, so the window always fits the screen.
constexpr std::size_t kLongestLine = 73;
}  // namespace

std::string INHOUDFILE(const Context& ctx)
{
    const auto dot = ctx.TEKST.find('.');
    return (dot == std::string::npos ? std::string() : ctx.TEKST.substr(0, dot + 1)) + "INH";
}

Integer INHOUD(Context& ctx) { return ctx.pc.findFile(INHOUDFILE(ctx)) ? YES : NO; }

void TABLEOFCONTENTS(Context& ctx)
{
    auto& pc = ctx.pc;
    if (!INHOUD(ctx)) {
        showMessage(ctx, "Bij deze tekst zit geen inhoudsopgave...", "Druk op een toets.");
        return;
    }
    const auto OLDSCREEN = SAVESCREEN(ctx);
    std::array<std::string, kMostLines + 1> CONTENTS;
    Integer Y1 = static_cast<Integer>(ctx.REGELS / 2), Y2 = static_cast<Integer>(Y1 + 1), X1 = 40, X2 = 40;
    int L = 0, n = 0;
    // A file that cannot be read shows as an empty one.
    if (pc.open(1, INHOUDFILE(ctx)) == pc::FileError::None) {
        while (!pc.eof(1) && n < kMostLines) {
            auto& line = CONTENTS[static_cast<std::size_t>(n)];
            if (pc.lineInput(1, line) != pc::FileError::None) break;
            line.resize(std::min(line.size(), kLongestLine));
            L = std::max(L, static_cast<int>(line.size()) + 4);
            ++n;
            if ((Y2 - Y1) % 2 != 0) {
                --Y1;
            } else {
                ++Y2;
            }
            if (X2 - X1 < L) {
                X1 = static_cast<Integer>(39 - L / 2);
                X2 = static_cast<Integer>(40 + L / 2);
            }
            KADER(ctx, Y1, X1, Y2, X2, BLAUW);
        }
        pc.close(1);
    }
    pc.color(HELPF, HELPB);
    for (int j = 0; j < n; ++j) {
        pc.locate(Y1 + 1 + j, X1 + 2);
        pc.print(CONTENTS[static_cast<std::size_t>(j)]);
    }
    WACHTOPREACTIE(ctx, 0);
    pc.color(GRIJS, ZWART);
    RESTORESCREEN(ctx, OLDSCREEN);
}

}  // namespace tavodoc
