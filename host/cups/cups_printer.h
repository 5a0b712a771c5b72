#pragma once
// LPT1 as a CUPS queue. Each print job becomes one raw job of the queue
// (no filters: the bytes as the PC sends them), created at the job's first
// byte and finished at its end; a job given up is cancelled, and so is a
// job still open when the program goes, whichever way it goes but a crash. The status
// byte is the queue's state, asked afresh each time and timed out when the
// server has not answered within three seconds.
//
// libcups can block far longer than its own time-outs, so every call is
// made on a thread of the printer's own. The PC's side never waits for
// it: it hands bytes over to a bounded buffer, and hears "not now" while
// an answer is still on its way.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/posix/exit_hook.h"
#include "pc/printer.h"

namespace host {

class CupsPrinter : public pc::PrinterTarget {
public:
    // An empty queue is the default destination, found anew for each job
    // and each status.
    CupsPrinter(std::string queue, std::string jobTitle);
    ~CupsPrinter() override;
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    std::optional<std::uint8_t> status() override;
    pc::Delivery send(std::string_view bytes) override;
    pc::JobEnd endJob() override;
    void abandonJob() override;
    // Reads why jobs failed or the queue's state could not be had, in the
    // reader's words: each cause once, in the order they came. The reader
    // outlives the printer, for the causes to be told when all is over.
    std::function<std::vector<std::string>()> failures() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    ExitHook exitHook_;
};

// Whether the server says it has no such queue. One that does not answer
// says nothing: it may be there later. Waits for the answer, up to the
// time a call may take.
bool cupsQueueIsMissing(const std::string& queue);

}  // namespace host
