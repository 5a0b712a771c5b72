#pragma once
// How a run on a display ends other than by the program's own end: the
// display cannot be had, the reader switched the PC off, or the display
// stopped the machine.

#include <exception>
#include <stdexcept>

namespace host {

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

}  // namespace host
