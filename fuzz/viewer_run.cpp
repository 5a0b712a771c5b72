/*
 * Drives the viewer from inside its own waits: run() calls it once, and the check point and idle
 * hooks get control back while it works. Check points test the bounds on the viewer's state, and
 * an idle call gives at most one event, or releases the buttons, or moves the clock on. In a
 * watched run an event goes to the machine first and then to the model, and none is given before
 * recognised() accepts the wait. MachineHalted thrown from a hook is the ordinary way to stop a
 * run, and run() catches it before its closing checks.
 */
#include "viewer_run.h"

#include <exception>
#include <utility>

#include "check.h"
#include "doubles/recording_printer.h"
#include "line_store.h"
#include "model_setup.h"
#include "pc/bios_keys.h"
#include "scratch_directory.h"
#include "tavodoc/shell/viewer.h"
#include "viewer_screens.h"

namespace fuzz {

namespace {

// Counted from one idle call to the next, so a viewer that loops without waiting fails instead of
// hanging the fuzzer.
constexpr long kMostCheckPointsBetweenWaits = 2000000;
// Passing this ends the run quietly through MachineHalted; it is a budget, not a rule the viewer
// can break.
constexpr int kMostWaits = 30000;
// Waits an unwatched run gets after the last event.
constexpr int kSettlingWaits = 800;
// Keys a watched run gives after the last event to answer what is open.
constexpr int kMostFinishingKeys = 64;
// Machine time is counted in microseconds.
constexpr std::int64_t kSecond = 1000000;
// How long the viewer may take to come to a wait, or to read a key.
constexpr std::int64_t kPatience = 30 * kSecond;
// Until when a key surely reaches the progress line's half-second wait:
// two clock ticks before its end.
constexpr std::int64_t kProgressOpen = kSecond / 2 - 110000;

pc::MachineConfig configFor(const ViewerSetup& setup)
{
    const auto& dir = scratchDirectory();
    writeFile(dir / "TAVO.DOC", setup.document);
    // Without the removal, a TAVO.INH already in the directory would turn up in a run whose setup
    // has no contents. The error code keeps a failed removal from throwing.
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
    // The model exists only in a watched run, so code shared with free runs must test model_
    // before using it.
    if (watched_) model_.emplace(modelSetup(setup.document, setup.contents, setup.adapter, setup.mouse));
    // Both hooks hold this object's address, so it must stay where it was built for as long as pc_
    // can call them.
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
        // Set only when the viewer ends the program itself. A run cut short by MachineHalted may
        // stop with a box open or more rows on the screen, so the checks on the final screen are
        // skipped for it.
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
        if (model_ && model_->wait() != ViewerModel::Wait::Ended)
            modelFault("the viewer leaves only when the reader answers its question with J", "it left");
    }
}

void ViewerRun::onCheckPoint()
{
    if (++checkPointsSinceWait_ > kMostCheckPointsBetweenWaits)
        fail("the viewer reaches a wait within a bounded number of check points");
    const auto& ctx = pc_.ctx;
    if (!loaded_) {
        // The store and LENGTE are still being filled until loading is finished, so the snapshots
        // they are held to are taken at the first check point after that.
        if (!loadingFinished(ctx)) return;
        loaded_ = true;
        loadedStore_ = ctx.REGEL;
        loadedLength_ = ctx.LENGTE;
    }
    require(ctx.LENGTE == loadedLength_, "LENGTE never changes once the document is loaded");
    // The upper bound lies one past the last line: with LENGTE 10, 11 is allowed and 12 fails.
    // With LENGTE 0 only 1 is left.
    if (ctx.EERSTEREGEL < 1 || ctx.EERSTEREGEL > ctx.LENGTE + 1)
        fail("EERSTEREGEL stays within 1 and LENGTE + 1", std::to_string(ctx.EERSTEREGEL));
}

bool ViewerRun::waitsForCommand()
{
    // The trap's state tells a wait for a command from the others; before loading is finished it
    // does not count.
    return watched_ && loaded_ && pc_.machine.userEventTrap().state() == pc::TrapState::On;
}

void ViewerRun::modelFault(std::string_view rule, const std::string& seen) { fuzz::modelFault(*model_, rule, seen); }

template <typename Input>
void ViewerRun::tell(Input&& input)
{
    // Every input restarts the patience clock and asks for a new check at the next command wait,
    // even if the model's wait stays the same. The progress timer restarts only when the wait
    // changes, so an input that leaves the model there does not lengthen it.
    const auto before = model_->wait();
    input(*model_);
    enteredAt_ = pc_.display.now();
    commandChecked_ = false;
    if (model_->wait() != before) progressSince_.reset();
}

bool ViewerRun::recognised(bool atCommand)
{
    using Wait = ViewerModel::Wait;
    // A command wait is known by the trap and a print job is taken as it comes, without looking at
    // the screen. The other waits need the trap not to say command and the screen to match. Ended
    // matches no wait, so a viewer that goes on waiting runs out of patience.
    switch (model_->wait()) {
    case Wait::Command: return atCommand;
    case Wait::Printing: return true;
    case Wait::Ended: return false;
    default: return !atCommand && showingFault(*model_, pc_.machine).empty();
    }
}

void ViewerRun::arriveAtCommand()
{
    using Wait = ViewerModel::Wait;
    auto& model = *model_;
    if (model.wait() == Wait::Printing) {
        // The model cannot know by itself when a job is over; the viewer's arrival at a command
        // wait tells it, and LASTKEY lets it judge whether that end is allowed.
        const auto lastKey = pc_.ctx.LASTKEY;
        bool left = false;
        tell([&](ViewerModel& m) { left = m.printingEnded(lastKey); });
        if (!left) modelFault("a print job leaves the last key as it was, or Space or Esc outlives it", "");
    }
    if (model.wait() != Wait::Command)
        modelFault("the viewer waits for a command only where the rules say",
                   "it waits for a command where the rules expect " + model.describe());
    // The viewer can idle many times at one command wait; tell() clears the flag, so the checks
    // are made once after each input.
    if (commandChecked_) return;
    checks_.check(pc_.ctx, pc_.machine.video(), model);
    commandChecked_ = true;
}

void ViewerRun::onIdle(std::int64_t until)
{
    checkPointsSinceWait_ = 0;
    if (++waits_ > kMostWaits) throw host::MachineHalted();
    // Counted before the branch, so the first idle call after a press already counts as one: with
    // holdWaits_ 3 the buttons go up at the third.
    ++waitsSincePress_;
    if (watched_) {
        onWatchedIdle(until);
    } else {
        onFreeIdle(until);
    }
}

void ViewerRun::onWatchedIdle(std::int64_t until)
{
    using Wait = ViewerModel::Wait;
    auto& machine = pc_.machine;
    auto& display = pc_.display;
    auto& model = *model_;
    const auto now = display.now();

    // Keys not yet read: the viewer is still where it was when they came.
    if (machine.keyboard().size() != 0 || machine.keysOnTheWay()) {
        // The time is kept from the first wait that finds keys unread and cleared once none are
        // left, so the patience covers one unbroken stretch.
        if (!keysWaitingSince_) keysWaitingSince_ = now;
        if (now - *keysWaitingSince_ > kPatience)
            modelFault("the viewer reads the keys it is given", "a key waits unread in " + model.describe());
        if (buttonsHeld_) {
            // A wait for the buttons to go up would keep them waiting.
            releaseButtons();
            return;
        }
        display.advanceTo(until);
        return;
    }
    keysWaitingSince_.reset();
    if (buttonsHeld_ && holdWaits_ > 0 && waitsSincePress_ >= holdWaits_) {
        releaseButtons();
        return;
    }

    // The command wait is handled before recognised(), because arriving there may first have to
    // move the model out of Printing.
    const bool atCommand = waitsForCommand();
    if (atCommand) arriveAtCommand();
    if (!recognised(atCommand)) {
        if (now - enteredAt_ > kPatience) {
            // showingFault() describes only waits other than the command wait, so for Command and
            // Ended the message names just the expected wait.
            const auto fault = model.wait() == Wait::Command || model.wait() == Wait::Ended
                                   ? std::string()
                                   : showingFault(model, machine);
            modelFault("the viewer comes to the wait the rules give",
                       "it does not come to " + model.describe() + (fault.empty() ? "" : ": " + fault));
        }
        display.advanceTo(until);
        return;
    }
    if (model.wait() == Wait::Progress) {
        if (!progressSince_) progressSince_ = now;
        // Keys are given only while they are sure to arrive in time. If the line is first seen at
        // 1000000, events may go in until 1390000; from then on the model is told that the wait
        // ran out, and no event is given at this call.
        if (now >= *progressSince_ + kProgressOpen) {
            tell([](ViewerModel& m) { m.timeOut(); });
            display.advanceTo(until);
            return;
        }
    }
    // While the viewer waits for the buttons to go up, a counted hold must run its course; giving
    // an event here would get ahead of the release.
    if (now < pauseUntil_ || (model.wait() == Wait::Release && holdWaits_ > 0)) {
        display.advanceTo(until);
        return;
    }
    // A hold of 0 waits lasts until the run is ready for its next event, so the release comes
    // first and the event at a later call.
    if (buttonsHeld_ && holdWaits_ == 0) {
        releaseButtons();
        return;
    }
    auto event = nextEvent();
    if (!event) event = finishingEvent();
    if (!event) {
        display.advanceTo(until);
        return;
    }
    if (event->kind == ReaderEvent::Kind::Click && buttonsHeld_) {
        // A new press needs the buttons up first. The click is put aside, and nextEvent() returns
        // it before reading further events.
        held_ = event;
        releaseButtons();
        return;
    }
    give(*event);
}

void ViewerRun::onFreeIdle(std::int64_t until)
{
    auto& machine = pc_.machine;
    auto& display = pc_.display;
    const bool keysWaiting = machine.keyboard().size() != 0 || machine.keysOnTheWay();
    // Waiting keys end a hold early, since a viewer waiting for the buttons to go up would not
    // read them.
    if (buttonsHeld_ && (keysWaiting || (holdWaits_ > 0 && waitsSincePress_ >= holdWaits_))) {
        releaseButtons();
        return;
    }
    if (keysWaiting || display.now() < pauseUntil_) {
        display.advanceTo(until);
        return;
    }
    if (buttonsHeld_ && holdWaits_ == 0) {
        releaseButtons();
        return;
    }
    const auto event = nextEvent();
    if (!event) {
        // Only waits with no event left, no keys waiting and no pause running count towards
        // settling.
        if (++settling_ > kSettlingWaits) throw host::MachineHalted();
        display.advanceTo(until);
        return;
    }
    if (event->kind == ReaderEvent::Kind::Click && buttonsHeld_) {
        held_ = event;
        releaseButtons();
        return;
    }
    deliver(*event);
}

std::optional<ReaderEvent> ViewerRun::nextEvent()
{
    if (held_) return std::exchange(held_, std::nullopt);
    return events_.next();
}

std::optional<ReaderEvent> ViewerRun::finishingEvent()
{
    using Wait = ViewerModel::Wait;
    std::optional<pc::BiosKey> key;
    switch (model_->wait()) {
    // With the events used up and the viewer back at a command wait, the run has nothing more to
    // show and ends here.
    case Wait::Command: throw host::MachineHalted();
    case Wait::Field:
    case Wait::Printing: key = pc::keys::Esc; break;
    case Wait::Question:
    case Wait::Box:
    case Wait::Window: key = pc::keys::Space; break;
    case Wait::Progress:
    case Wait::Release:
    // These waits are not answered by a key; the caller lets time pass instead.
    case Wait::Ended: return std::nullopt;
    }
    if (++finishingKeys_ > kMostFinishingKeys)
        modelFault("the viewer comes back to a wait for a command once the reader answers what it shows",
                   "it is still in " + model_->describe());
    ReaderEvent event;
    event.kind = ReaderEvent::Kind::Key;
    event.key = *key;
    return event;
}

void ViewerRun::give(const ReaderEvent& event)
{
    using Wait = ViewerModel::Wait;
    using Kind = ReaderEvent::Kind;
    const auto wait = model_->wait();
    if (wait == Wait::Printing) {
        // A print job gets Space and Esc, and Print-Screen presses it drops.
        if (event.kind == Kind::Motion || event.kind == Kind::Click) return;
        if (event.kind == Kind::Key) {
            ReaderEvent key = event;
            // Any key other than Esc becomes Space, and the model is told the key that was really
            // delivered. Print-Screen and pauses go on to the switch below.
            key.key = event.key == pc::keys::Esc ? pc::keys::Esc : pc::keys::Space;
            deliver(key);
            tell([&](ViewerModel& m) { m.key(key.key); });
            return;
        }
    }
    switch (event.kind) {
    case Kind::Key:
        // With the trap off, F1 is an ordinary key and takes the path below. Otherwise it is
        // dropped outside a command wait, and the event is used up.
        if (event.isKey(pc::keys::F1) && pc_.machine.keyTrap().state() != pc::TrapState::Off) {
            // In a watched run F1 opens help only where the viewer waits for a command.
            if (wait != Wait::Command) return;
            deliver(event);
            tell([](ViewerModel& m) { m.helpKey(); });
            return;
        }
        deliver(event);
        tell([&](ViewerModel& m) { m.key(event.key); });
        return;
    case Kind::Motion:
        deliver(event);
        tell([&](ViewerModel& m) { m.motion(event.right, event.down); });
        return;
    case Kind::Click:
        deliver(event);
        tell([](ViewerModel& m) { m.press(); });
        return;
    case Kind::PrintScreen:
        deliver(event);
        tell([](ViewerModel& m) { m.printScreen(); });
        return;
    // The model is not told of a pause, so the patience clock and the checks already made stand.
    case Kind::Pause: deliver(event); return;
    }
}

void ViewerRun::deliver(const ReaderEvent& event)
{
    auto& machine = pc_.machine;
    // The checks hear of each event before the machine gets it, in free runs too.
    checks_.given(event);
    switch (event.kind) {
    case ReaderEvent::Kind::Key: host::deliver(machine, host::KeyPress{event.key}); break;
    case ReaderEvent::Kind::Motion: host::deliver(machine, host::MouseMove{event.right, event.down}); break;
    case ReaderEvent::Kind::Click:
        host::deliver(machine, host::MouseButtons{event.buttons});
        buttonsHeld_ = true;
        holdWaits_ = event.holdWaits;
        waitsSincePress_ = 0;
        break;
    case ReaderEvent::Kind::PrintScreen: host::deliver(machine, host::PrintScreenPress{}); break;
    case ReaderEvent::Kind::Pause: pauseUntil_ = pc_.display.now() + event.pauseMicros; break;
    }
}

void ViewerRun::releaseButtons()
{
    host::deliver(pc_.machine, host::MouseButtons{0});
    buttonsHeld_ = false;
    // The release goes to the model as an input of its own, which also restarts its patience
    // clock.
    if (model_) tell([](ViewerModel& m) { m.release(); });
}

}  // namespace fuzz
