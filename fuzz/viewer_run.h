#pragma once
// One run of the whole viewer on a headless PC, fed reader events at its
// waits, with the rules that hold throughout: it never crashes or throws,
// it reaches a wait within a bounded number of check points, EERSTEREGEL
// stays within 1 and LENGTE + 1, the store never changes once loaded, and
// the Print-Screen vector is back when it ends.
//
// In a watched run the reader presses F1 only while the viewer waits for a
// command or has the F1 trap off, so that a help window never opens inside
// a command. Then every wait with the print request armed is a wait for a
// command, and between two of them the screen is unchanged when only
// windows were opened and closed (a print job only redraws its bars).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_pc.h"
#include "screen.h"
#include "viewer_events.h"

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
    bool waitsForCommand();
    void checkWaitForCommand();
    void deliver(const ReaderEvent& event);

    bool watched_;
    ReaderEvents events_;
    FuzzPc pc_;
    long checkPointsSinceWait_ = 0;
    int waits_ = 0;
    int settling_ = 0;
    std::int64_t pauseUntil_ = 0;
    bool buttonsHeld_ = false;

    bool loaded_ = false;
    std::vector<std::string> loadedStore_;
    int loadedLength_ = 0;

    std::optional<Screen> lastCommandWait_;
    std::uint64_t changesAtLastCommandWait_ = 0;
    bool viewKept_ = true;
    bool mayHavePrinted_ = false;
};

}  // namespace fuzz
