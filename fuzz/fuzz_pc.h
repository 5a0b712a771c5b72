#pragma once
// A fresh headless PC with its runtime and a viewer context, as the fuzzers
// use it. Its display can watch every check point as well as every wait.

#include <cstdint>
#include <functional>

#include "host/headless/headless.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "tavodoc/shell/context.h"

namespace fuzz {

class WatchedDisplay : public host::HeadlessDisplay {
public:
    // Called at every check point, after scripted input has been delivered.
    std::function<void(pc::Machine&)> onCheckPoint;

    void poll(pc::Machine& machine) override
    {
        HeadlessDisplay::poll(machine);
        if (onCheckPoint) onCheckPoint(machine);
    }
};

struct FuzzPc {
    explicit FuzzPc(pc::MachineConfig config = {});

    WatchedDisplay display;
    pc::Machine machine;
    pc::Runtime runtime;
    tavodoc::Context ctx;
};

// Fills every cell of the screen with a pattern that no drawing of the viewer
// produces (and no red background), so that a cell it should not touch is
// seen to change; `seed` varies the pattern.
void fillWithPattern(pc::Video& video, std::uint8_t seed);

}  // namespace fuzz
