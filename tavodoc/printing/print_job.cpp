#include "tavodoc/printing/print_job.h"

#include "kepdorv/timed_wait.h"
#include "pc/print_using.h"
#include "tavodoc/document/colour_interpreter.h"
#include "tavodoc/document/text_window.h"
#include "tavodoc/printing/printer_check.h"
#include "tavodoc/shell/key_codes.h"
#include "tavodoc/windows/bars.h"
#include "tavodoc/windows/centred_text.h"
#include "tavodoc/windows/message_box.h"

namespace tavodoc {

using namespace kepdorv;
using pc::TrapState;

namespace {

constexpr int kLinesPerPage = 64;
constexpr std::string_view kLineEnd = "\r\n";
const std::string kPageEnd = "FF\x18";

// Writes a field into the footer from a column, as far as the footer goes.
void place(std::string& footer, int column, const std::string& field)
{
    const auto from = static_cast<std::size_t>(column - 1);
    for (std::size_t i = 0; i < field.size() && from + i < footer.size(); ++i) footer[from + i] = field[i];
}

void showPageEnd(Context& ctx)
{
    writeCounter(ctx, ctx.REGELS, kPageEnd);
    ctx.pc.delay(0.5);
}

void PRINTPAGENUMBER(Context& ctx, int& page)
{
    ++page;
    showPageEnd(ctx);
    ctx.pc.lprint(kLineEnd);
    ctx.pc.lprint(pageFooter(ctx, page) + "\r\f");
}

void showStopped(Context& ctx)
{
    ctx.pc.delay(0.5);
    showMessage(ctx, "Het printen is afgebroken...", "Druk op een toets.");
}

void notice(Context& ctx, std::string_view text, float seconds)
{
    CENTREER(ctx, text, 1);
    if (seconds > 0) WACHTOPREACTIE(ctx, seconds);
}

// Steps 10 to 15: any failure to send goes to the error path.
void printLines(Context& ctx)
{
    auto& pc = ctx.pc;
    int page = 0;
    int i = 1;
    for (; i <= ctx.LENGTE; ++i) {
        writeCounter(ctx, ctx.REGELS, "###", {i});
        if (toets::codeOf(pc.inkey()) == toets::ESC) {
            showStopped(ctx);
            break;
        }
        PRINTANSISTRIPPED(ctx, storedLine(ctx, i));
        if (i % kLinesPerPage == 0) PRINTPAGENUMBER(ctx, page);
    }
    const int c = (i - 1) % kLinesPerPage;
    if (c > 0) {
        for (int filling = c; filling < kLinesPerPage; ++filling) pc.lprint(kLineEnd);
        PRINTPAGENUMBER(ctx, page);
    }
    pc.endPrintJob();
}

void PRINTERERROR(Context& ctx)
{
    ctx.pc.abandonPrintJob();
    showMessage(ctx, "Tijdens het printen is een fout opgetreden...", "Druk op een toets om het printen af te breken.");
}

}  // namespace

std::string pageFooter(const Context& ctx, int page)
{
    std::string footer(79, ' ');
    place(footer, 1, ctx.TITEL);
    const std::string disk = pc::formatUsing("KEP Dorvelint ##", {ctx.DISKNUMMER});
    place(footer, 79 - static_cast<int>(disk.size()), disk);
    const std::string pageField = pc::formatUsing("  Pagina ##  ", {page});
    place(footer, 40 - static_cast<int>(pageField.size()) / 2, pageField);
    return footer;
}

void PRINTANSISTRIPPED(Context& ctx, std::string_view line)
{
    std::string out;
    std::string_view rest = line;
    for (auto at = findSequence(rest); at != std::string_view::npos; at = findSequence(rest)) {
        const auto end = rest.find('m', at);
        // An unclosed sequence is printed as it stands.
        if (end == std::string_view::npos) break;
        out.append(rest.substr(0, at));
        rest.remove_prefix(end + 1);
    }
    out.append(rest);
    out.append(kLineEnd);
    ctx.pc.lprint(out);
}

void TEXTTOPRINTER(Context& ctx)
{
    auto& pc = ctx.pc;
    ctx.printing = true;
    pc.keyTrap(TrapState::Off);
    openNoticeBar(ctx);
    notice(ctx, "Uw printer moet minstens 66 regels van 80 tekens kunnen afdrukken.", 4);
    notice(ctx, std::string(66, ' '), 0);
    notice(ctx, "U kunt het printen met <Esc> afbreken.", 2);
    notice(ctx, std::string(60, ' '), 0);
    notice(ctx, "Printen: " + ctx.TEKST, 0);
    pc.color(GRIJS, ZWART);
    if (PRINTEROK(ctx)) {
        // Esc while the printer takes nothing, or finishes the job, gives
        // the job up there: the page cannot be filled up either.
        pc.onPrinterWait([&pc] { return toets::codeOf(pc.inkey()) == toets::ESC; });
        try {
            printLines(ctx);
        } catch (const pc::PrinterWaitCancelled&) {
            pc.abandonPrintJob();
            showStopped(ctx);
        } catch (const pc::PrinterFault&) {
            PRINTERERROR(ctx);
        }
    }
    // AFTERPRINTING
    showPageEnd(ctx);
    showTopLine(ctx, ctx.EERSTEREGEL);
    restoreTitleBar(ctx);
    ctx.printing = false;
    pc.keyTrap(TrapState::On);
}

}  // namespace tavodoc
