#include "command_wait_checks.h"

#include "check.h"
#include "number_picture.h"

namespace fuzz {

namespace {

const std::string kTitle = "Uitleg voor het spel TAVO";

}  // namespace

void modelFault(const ViewerModel& model, std::string_view rule, const std::string& seen)
{
    fail(rule, seen + "\n*** the reader's inputs and the model's waits: " + model.history());
}

void CommandWaitChecks::given(const ReaderEvent& event)
{
    viewKept_ = viewKept_ && event.keepsTheView();
    mayHavePrinted_ = mayHavePrinted_ || event.mayPrint();
}

void CommandWaitChecks::check(const tavodoc::Context& ctx, const pc::Video& video, const ViewerModel& model)
{
    checkKeptScreen(ctx, video);
    checkModel(ctx, video, model);
}

void CommandWaitChecks::checkKeptScreen(const tavodoc::Context& ctx, const pc::Video& video)
{
    require(ctx.REGELS == 25 || ctx.REGELS == 43 || ctx.REGELS == 50, "the viewer uses 25, 43 or 50 rows");
    require(video.rows() == ctx.REGELS, "the screen has the rows the viewer uses");
    // Nothing was drawn since the last wait for a command.
    if (lastCommandWait_ && video.changeCount() == changesAtLastCommandWait_) {
        viewKept_ = true;
        mayHavePrinted_ = false;
        return;
    }
    changesAtLastCommandWait_ = video.changeCount();
    const Screen now(video);
    if (lastCommandWait_ && viewKept_) {
        const auto& before = *lastCommandWait_;
        const int statusRow = ctx.REGELS;
        const bool printed = mayHavePrinted_;
        // A print job draws the top bar and the counter afresh.
        auto inBars = [&](int row, int column) {
            return printed && (row == 1 || (row == statusRow && column >= 72 && column <= 76));
        };
        if (const auto fault = firstDifference(before, now, inBars); !fault.empty())
            fail("windows leave the screen as they found it", fault);
        if (printed) {
            const bool barKept = firstDifference(before, now, [](int row, int) { return row != 1; }).empty();
            if (!barKept && !titleBarFault(now, ctx.TITEL).empty())
                fail("a print job leaves the top bar as it was or shows the title", titleBarFault(now, ctx.TITEL));
            const auto counter = numberPicture(3, ctx.EERSTEREGEL);
            const auto width = static_cast<int>(counter.size());
            const bool counterKept = before.text(statusRow, 72, 5) == now.text(statusRow, 72, 5);
            if (!counterKept && now.text(statusRow, 72, width) != counter)
                fail("a print job leaves the counter as it was or shows the top line", now.text(statusRow, 72, 5));
        }
    }
    lastCommandWait_ = now;
    viewKept_ = true;
    mayHavePrinted_ = false;
}

void CommandWaitChecks::checkModel(const tavodoc::Context& ctx, const pc::Video& video, const ViewerModel& model)
{
    if (ctx.EERSTEREGEL != model.topLine())
        modelFault(model, "the top line is where the command loop and the search put it",
                   "EERSTEREGEL is " + std::to_string(ctx.EERSTEREGEL) + ", the rules give " +
                       std::to_string(model.topLine()));
    if (ctx.REGELS != model.rows() || video.rows() != model.rows())
        modelFault(model, "R switches between 25 rows and the adapter's most",
                   "REGELS is " + std::to_string(ctx.REGELS) + ", the rules give " + std::to_string(model.rows()));
    const Screen now(video);
    if (const auto fault = model.window().fault(now); !fault.empty())
        modelFault(model,
                   "the text window shows the lines from the top line on as the painter and the scroll leave them",
                   fault);
    auto shows = [&](int number) {
        const auto counter = numberPicture(3, number);
        return now.text(model.rows(), 72, static_cast<int>(counter.size())) == counter;
    };
    const auto before = model.counterBeforePrinting();
    if (!shows(model.counter()) && !(before && shows(*before)))
        modelFault(model, "the counter shows the top line",
                   "\"" + now.text(model.rows(), 72, 5) + "\", not \"" + numberPicture(3, model.counter()) + "\"");
    if (const auto fault = titleBarFault(now, kTitle); !fault.empty())
        modelFault(model, "at a wait for a command the top bar shows the title", fault);
    if ((ctx.GELUID != 0) != model.sound()) modelFault(model, "G switches the sound", std::to_string(ctx.GELUID));
    if (ctx.LASTKEY != model.lastKey())
        modelFault(model, "LASTKEY holds the key string the input returned last",
                   "it holds " + std::to_string(ctx.LASTKEY.size()) + " characters that differ");
    if (ctx.INVOER != model.field().text() || (ctx.EDITED != 0) != model.field().edited())
        modelFault(model, "the search field's text and edited flag follow its state table",
                   "INVOER \"" + ctx.INVOER + "\"");
}

}  // namespace fuzz
