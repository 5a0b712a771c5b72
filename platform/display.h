#pragma once
// Where the PC meets the host. A display shows video memory, turns host input
// into keys, mouse motion and Print-Screen presses, and keeps machine time.

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace pc {

class Machine;

// A wait that only input can end.
inline constexpr std::int64_t kNoDeadline = std::numeric_limits<std::int64_t>::max();

class Display {
public:
    virtual ~Display() = default;
    // Machine time: microseconds since the machine was switched on.
    virtual std::int64_t now() = 0;
    // Called at every check point: delivers input that has arrived and shows
    // the screen when a frame is due. Never blocks.
    virtual void poll(Machine& machine) = 0;
    // The program waits: show the screen, then block until input arrives or
    // machine time reaches `until` (never, for kNoDeadline).
    virtual void idle(Machine& machine, std::int64_t until) = 0;
};

// A display that cannot show the PC on this host: no terminal, no desktop,
// a font that is not installed. The message says which.
class DisplayUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown when the reader switches the PC off (closes its window): the run
// ends at once, with nothing more to show.
class SwitchedOff : public std::exception {
public:
    const char* what() const noexcept override { return "the PC was switched off"; }
};

// Thrown out of a wait when the display stops the machine (a headless run
// whose script has ended). The program unwinds to the host.
class MachineHalted : public std::runtime_error {
public:
    MachineHalted()
        : std::runtime_error("machine halted by its display")
    {
    }
};

}  // namespace pc
