#include "viewer_run.h"
#include "doubles/recording_printer.h"

#include <exception>

#include "check.h"
#include "line_store.h"
#include "number_picture.h"
#include "pc/bios_keys.h"
#include "scratch_directory.h"
#include "tavodoc/shell/viewer.h"

namespace fuzz {

namespace {

constexpr long kMostCheckPointsBetweenWaits = 2000000;
constexpr int kMostWaits = 30000;
// Waits the viewer gets after the last event to come back to a command.
constexpr int kSettlingWaits = 800;

pc::MachineConfig configFor(const ViewerSetup& setup)
{
    const auto& dir = scratchDirectory();
    writeFile(dir / "TAVO.DOC", setup.document);
    std::error_code ec;
    std::filesystem::remove(dir / "TAVO.INH", ec);
    if (setup.contents) writeFile(dir / "TAVO.INH", *setup.contents);
    auto printer = std::make_shared<doubles::RecordingPrinter>();
    printer->acceptLimit = setup.printerAcceptLimit;
    printer->statusByte = setup.printerStatus;
    pc::MachineConfig config;
    config.adapter = setup.adapter;
    config.mouse = setup.mouse;
    config.directory = dir;
    config.lpt1 = printer;
    return config;
}

}  // namespace

ViewerRun::ViewerRun(const ViewerSetup& setup, ReaderEvents events)
    : watched_(setup.watched),
      events_(std::move(events)),
      pc_(configFor(setup))
{
    pc_.display.onCheckPoint = [this](pc::Machine&) { onCheckPoint(); };
    pc_.display.setIdleHook([this](pc::Machine&, std::int64_t until) { onIdle(until); });
}

void ViewerRun::run()
{
    auto& machine = pc_.machine;
    auto& ctx = pc_.ctx;
    const auto printScreenVector = machine.vectors().get(5);
    bool ended = false;
    try {
        tavodoc::runViewer(ctx);
    } catch (const pc::ProgramEnd&) {
        ended = true;
    } catch (const host::MachineHalted&) {
    } catch (const std::exception& e) {
        fail("the viewer throws nothing of its own", e.what());
    } catch (...) {
        fail("the viewer throws nothing of its own");
    }
    require(machine.vectors().get(5) == printScreenVector, "the Print-Screen vector is back when the viewer ends");
    if (loaded_) require(ctx.REGEL == loadedStore_, "the store never changes once it is loaded");
    if (ended) {
        require(machine.video().rows() == 25, "the viewer leaves the screen at 25 rows");
        require(machine.video().cursorVisible(), "the viewer leaves the cursor visible");
    }
}

void ViewerRun::onCheckPoint()
{
    if (++checkPointsSinceWait_ > kMostCheckPointsBetweenWaits)
        fail("the viewer reaches a wait within a bounded number of check points");
    const auto& ctx = pc_.ctx;
    if (!loaded_) {
        if (!loadingFinished(ctx)) return;
        loaded_ = true;
        loadedStore_ = ctx.REGEL;
        loadedLength_ = ctx.LENGTE;
    }
    require(ctx.LENGTE == loadedLength_, "LENGTE never changes once the document is loaded");
    if (ctx.EERSTEREGEL < 1 || ctx.EERSTEREGEL > ctx.LENGTE + 1)
        fail("EERSTEREGEL stays within 1 and LENGTE + 1", std::to_string(ctx.EERSTEREGEL));
}

bool ViewerRun::waitsForCommand()
{
    return watched_ && loaded_ && pc_.machine.userEventTrap().state() == pc::TrapState::On;
}

void ViewerRun::checkWaitForCommand()
{
    const auto& ctx = pc_.ctx;
    const auto& video = pc_.machine.video();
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

void ViewerRun::onIdle(std::int64_t until)
{
    auto& machine = pc_.machine;
    auto& display = pc_.display;
    checkPointsSinceWait_ = 0;
    if (++waits_ > kMostWaits) throw host::MachineHalted();
    if (buttonsHeld_) {
        machine.mouseButtons(0);
        buttonsHeld_ = false;
        return;
    }
    const bool forCommand = waitsForCommand();
    if (forCommand) checkWaitForCommand();
    if (machine.now() < pauseUntil_ || machine.keyboard().size() != 0 || machine.keysOnTheWay()) {
        display.advanceTo(until);
        return;
    }
    const auto event = events_.next();
    if (!event) {
        if (forCommand || ++settling_ > kSettlingWaits) throw host::MachineHalted();
        display.advanceTo(until);
        return;
    }
    // In a watched run F1 opens help only where the viewer waits for a command.
    const bool f1Trapped = machine.keyTrap().state() != pc::TrapState::Off;
    if (watched_ && event->isKey(pc::keys::F1) && f1Trapped && !forCommand) return;
    viewKept_ = viewKept_ && event->keepsTheView();
    mayHavePrinted_ = mayHavePrinted_ || event->mayPrint();
    deliver(*event);
}

void ViewerRun::deliver(const ReaderEvent& event)
{
    auto& machine = pc_.machine;
    switch (event.kind) {
    case ReaderEvent::Kind::Key: host::deliver(machine, host::KeyPress{event.key}); break;
    case ReaderEvent::Kind::Motion: host::deliver(machine, host::MouseMove{event.right, event.down}); break;
    case ReaderEvent::Kind::Click:
        host::deliver(machine, host::MouseButtons{event.buttons});
        buttonsHeld_ = true;
        break;
    case ReaderEvent::Kind::PrintScreen: host::deliver(machine, host::PrintScreenPress{}); break;
    case ReaderEvent::Kind::Pause: pauseUntil_ = machine.now() + event.pauseMicros; break;
    }
}

}  // namespace fuzz
