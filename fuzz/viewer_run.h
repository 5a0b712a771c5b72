#pragma once
// One run of the whole viewer on a headless PC, fed reader events at its
// waits, with the rules that hold throughout: it never crashes or throws,
// it reaches a wait within a bounded number of check points, EERSTEREGEL
// stays within 1 and LENGTE + 1, the store never changes once loaded, and
// the Print-Screen vector is back when it ends. A click holds its buttons
// down for a while of its own: until a later wait or the next event.
//
// A watched run follows the viewer with its model (viewer_model.h): every
// event goes to the wait the model is in once the screen shows that wait,
// and F1 opens help only at a wait for a command. A viewer that does not
// come to the wait the model says it must within half a minute of machine
// time, that leaves keys unread as long, or that does not come back to a
// wait for a command once the events are used up and its boxes, windows and
// questions are answered, breaks a rule. At each wait for a command the top
// line, the rows, the text window, the counter, the top bar and the input's
// shared state are those of the model, and the screen is unchanged when
// only windows were opened and closed (a print job only redraws its bars).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command_wait_checks.h"
#include "fuzz_pc.h"
#include "viewer_events.h"
#include "viewer_model.h"

namespace fuzz {

struct ViewerSetup {
    pc::Adapter adapter = pc::Adapter::Vga;
    bool mouse = true;
    bool watched = true;
    std::string document;
    std::optional<std::string> contents;
    long long printerAcceptLimit = -1;
    std::uint8_t printerStatus = 0;
};

class ViewerRun {
public:
    ViewerRun(const ViewerSetup& setup, ReaderEvents events);
    void run();

private:
    void onCheckPoint();
    void onIdle(std::int64_t until);
    void onWatchedIdle(std::int64_t until);
    void onFreeIdle(std::int64_t until);
    bool waitsForCommand();
    // At a wait for a command: a print job is over, and the checks are made once.
    void arriveAtCommand();
    bool recognised(bool atCommand);
    std::optional<ReaderEvent> nextEvent();
    std::optional<ReaderEvent> finishingEvent();
    void give(const ReaderEvent& event);
    void deliver(const ReaderEvent& event);
    void releaseButtons();
    // Calls `input` on the model and notes what changed.
    template <typename Input>
    void tell(Input&& input);
    [[noreturn]] void modelFault(std::string_view rule, const std::string& seen);

    bool watched_;
    ReaderEvents events_;
    std::optional<ReaderEvent> held_;
    FuzzPc pc_;
    std::optional<ViewerModel> model_;
    long checkPointsSinceWait_ = 0;
    int waits_ = 0;
    int settling_ = 0;
    int finishingKeys_ = 0;
    std::int64_t pauseUntil_ = 0;

    bool buttonsHeld_ = false;
    int holdWaits_ = 0;
    int waitsSincePress_ = 0;

    // Since when the model's wait is what it is, or keys wait unread.
    std::int64_t enteredAt_ = 0;
    std::optional<std::int64_t> keysWaitingSince_;
    // When the progress line's timed wait began.
    std::optional<std::int64_t> progressSince_;
    bool commandChecked_ = false;

    bool loaded_ = false;
    std::vector<std::string> loadedStore_;
    int loadedLength_ = 0;

    CommandWaitChecks checks_;
};

}  // namespace fuzz
