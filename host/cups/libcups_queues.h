#pragma once
// The printers' CUPS queues on libcups: what the program's CUPS module
// offers, and what the tests link as it is.

#include "host/printers/cups_queues.h"

namespace host {

class LibcupsQueues : public CupsQueues {
public:
    std::shared_ptr<pc::PrinterTarget> printer(const std::string& queue, const std::string& jobTitle) override;
    bool queueIsMissing(const std::string& queue) override;
    std::function<std::vector<std::string>()> failures(const pc::PrinterTarget& target) override;
};

}  // namespace host
