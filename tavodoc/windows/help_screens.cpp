#include "tavodoc/windows/help_screens.h"

#include <string>

#include "kepdorv/timed_wait.h"
#include "tavodoc/document/contents.h"
#include "tavodoc/interaction/toggles.h"
#include "tavodoc/windows/centred_text.h"
#include "tavodoc/windows/framed_window.h"
#include "tavodoc/windows/screen_copy.h"

namespace tavodoc {

using namespace kepdorv;
using pc::TrapState;

namespace {

struct HelpLine {
    std::string key;
    std::string explanation;
};

// Worked out when the window opens, so it shows the state of the moment.
std::vector<HelpLine> keyList(Context& ctx)
{
    return {
        {"<Up>", "Een regel terug scrollen"},
        {"<Down>", "Een regel verder scrollen"},
        {"<PgUp>", "Een pagina terug bladeren"},
        {"<PgDn>", "Een pagina verder bladeren"},
        {"<Home>", "Naar het begin van de tekst"},
        {"<End>", "Naar het einde van de tekst"},
        {"<I>nhoud", std::string("Inhoudsopgave ") + (INHOUD(ctx) ? "" : "(niet aanwezig)")},
        {"<P>rint", "Print de hele tekst uit"},
        {"<Z>oek", "Zoek naar een woord in de tekst"},
        {"<G>eluid", std::string("Schakel het geluid ") + (ctx.GELUID ? "uit" : "aan")},
        {"<R>egels", "Wisselen tussen 25 of " + std::to_string(MAXREGELS(ctx)) + " regels"},
        {"", "(Alleen op EGA kaarten of hoger)"},
        {"<F1>", "Context gevoelige help"},
        {"<Esc>", "Terug naar de KEP Desktop"},
    };
}

// What a help screen keeps while it is open: the cursor at entry and the
// screen it covers.
struct Covered {
    int OY, OX;
    std::string copy;
};

Covered open(Context& ctx)
{
    auto& pc = ctx.pc;
    pc.keyTrap(TrapState::Off);
    const int OY = pc.csrlin(), OX = pc.pos();
    return Covered{OY, OX, SAVESCREEN(ctx)};
}

void close(Context& ctx, const Covered& covered)
{
    RESTORESCREEN(ctx, covered.copy);
    ctx.pc.locate(covered.OY, covered.OX);
    ctx.pc.keyTrap(TrapState::On);
}

}  // namespace

void HELPSCREEN(Context& ctx)
{
    auto& pc = ctx.pc;
    const auto covered = open(ctx);
    const int MY = ctx.REGELS / 2;
    for (int i = 1; i <= 9; ++i) {
        KADER(ctx, static_cast<Integer>(MY - i), static_cast<Integer>(33 - 2 * i), static_cast<Integer>(MY + i + 1),
              static_cast<Integer>(47 + 2 * i), HELPB);
    }
    pc.color(HELPF, HELPB);
    CENTREER(ctx, "U kunt de volgende toetsen gebruiken:", static_cast<Integer>(MY - 8));
    CENTREER(ctx, "Druk op een toets om dit scherm te verlaten.", static_cast<Integer>(MY + 9));
    pc.locate(MY - 6, 1);
    for (const auto& line : keyList(ctx)) {
        if (!line.key.empty()) {
            pc.locate(pc.csrlin(), 17);
            pc.print(line.key);
        }
        pc.locate(pc.csrlin(), 28);
        pc.printLine(line.explanation);
    }
    WACHTOPREACTIE(ctx, 0);
    pc.color(GRIJS, ZWART);
    close(ctx, covered);
}

void SEARCHHELPSCREEN(Context& ctx)
{
    auto& pc = ctx.pc;
    const auto covered = open(ctx);
    const int MY = ctx.REGELS / 2;
    KADER(ctx, static_cast<Integer>(MY - 1), 15, static_cast<Integer>(MY + 2), 65, HELPB);
    pc.color(HELPF, HELPB);
    CENTREER(ctx, "Tik iets in voor een case-insensitive", static_cast<Integer>(MY));
    CENTREER(ctx, "zoekopdracht. <Esc> breekt af.", static_cast<Integer>(MY + 1));
    while (!pc.keyWaiting()) pc.idle();
    close(ctx, covered);
}

}  // namespace tavodoc
