#pragma once
// CUPS as the printers reach it. libcups brings a TLS stack, Kerberos,
// D-Bus and more with it, so the printers do not link it: the program hands
// them a way to open it (openCupsWith in host/printers/printer_targets.h),
// used only when a "cups:" target is.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/printer.h"

namespace host {

class CupsQueues {
public:
    virtual ~CupsQueues() = default;

    // A printer for `queue`, or for the default destination when it is
    // empty; its jobs carry `jobTitle`.
    virtual std::shared_ptr<pc::PrinterTarget> printer(const std::string& queue, const std::string& jobTitle) = 0;
    // Whether the server says it has no such queue; one that does not
    // answer says nothing. Waits for the answer.
    virtual bool queueIsMissing(const std::string& queue) = 0;
    // Reads why the jobs of a printer made here failed, also once it is
    // gone; empty for a target made elsewhere.
    virtual std::function<std::vector<std::string>()> failures(const pc::PrinterTarget& target) = 0;
};

}  // namespace host
