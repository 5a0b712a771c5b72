#pragma once
// What the printer port's target tells the reader outside the PC, whose own
// message box can only say "Time-out error." or "I/O error.": a CUPS queue
// the server does not have, or a CUPS that cannot be opened, refuses the
// start, and why print jobs failed is told when the run is over.

#include <functional>
#include <string>
#include <vector>

#include "app/text_out.h"
#include "pc/printer.h"

namespace app {

// True, with a line on `err` that names the queue and how to list the
// queues, when `lpt1` is a CUPS queue the server says it does not have;
// also, with a line that says so, when `lpt1` is a CUPS target and the
// program's CUPS module cannot be opened.
bool refusesMissingQueue(const std::string& lpt1, TextOut& err);

// Tells on `err`, when it goes, why the jobs of the target it watched
// failed: one line a cause. The target may be gone by then.
class PrintProblems {
public:
    explicit PrintProblems(TextOut& err)
        : err_(err)
    {
    }
    ~PrintProblems();
    PrintProblems(const PrintProblems&) = delete;
    PrintProblems& operator=(const PrintProblems&) = delete;

    void watch(const pc::PrinterTarget& lpt1);

private:
    TextOut& err_;
    std::function<std::vector<std::string>()> failures_;
};

}  // namespace app
