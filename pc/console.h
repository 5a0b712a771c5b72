#pragma once
// The PC's console: where the PC meets the host. It shows video memory,
// turns host input into keys, mouse motion and Print-Screen presses, and
// keeps machine time.

#include <cstdint>
#include <limits>

namespace pc {

class Machine;

// A wait that only input can end.
inline constexpr std::int64_t kNoDeadline = std::numeric_limits<std::int64_t>::max();

class Console {
public:
    virtual ~Console() = default;
    // Machine time: microseconds since the machine was switched on.
    virtual std::int64_t now() = 0;
    // Called at every check point: delivers input that has arrived and shows
    // the screen when a frame is due. Never blocks.
    virtual void poll(Machine& machine) = 0;
    // The program waits: show the screen, then block until input arrives or
    // machine time reaches `until` (never, for kNoDeadline).
    virtual void idle(Machine& machine, std::int64_t until) = 0;
};

}  // namespace pc
