/*
 * Ties the program's printer interface to libcups printers: it makes them and, for a target handed
 * back later, tells by run-time type whether it is one.
 */
#include "host/cups/libcups_queues.h"

#include "host/cups/cups_printer.h"

namespace host {

std::shared_ptr<pc::PrinterTarget> LibcupsQueues::printer(const std::string& queue, const std::string& jobTitle)
{
    return std::make_shared<CupsPrinter>(queue, jobTitle);
}

bool LibcupsQueues::queueIsMissing(const std::string& queue) { return cupsQueueIsMissing(queue); }

std::function<std::vector<std::string>()> LibcupsQueues::failures(const pc::PrinterTarget& target)
{
    if (const auto* cups = dynamic_cast<const CupsPrinter*>(&target)) return cups->failures();
    // An empty function, not an empty list: calling it throws, so test it first.
    return {};
}

}  // namespace host
