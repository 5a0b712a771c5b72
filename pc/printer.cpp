/*
 * Puts a waiting, throwing interface over a target that answers at once. While a target is not
 * ready, the wait callback lets the machine run between attempts.
 */
#include "pc/printer.h"

#include <algorithm>

namespace pc {

std::uint8_t Printer::status()
{
    for (;;) {
        if (const auto answer = target_->status()) return *answer;
        wait_();
    }
}

std::size_t Printer::write(std::string_view bytes)
{
    const auto delivery = target_->send(bytes);
    if (delivery.failed) throw PrinterFault("printer does not take the bytes");
    return delivery.taken;
}

bool Printer::endJob()
{
    switch (target_->endJob()) {
    case JobEnd::Done: return true;
    case JobEnd::NotYet: return false;
    case JobEnd::Failed: break;
    }
    throw PrinterFault("printer did not take the print job");
}

bool Printer::printWhole(std::string_view job)
{
    try {
        while (!job.empty()) {
            // A target may take only part, or nothing; what remains is offered again after a wait.
            job.remove_prefix(write(job));
            if (!job.empty()) wait_();
        }
        while (!endJob()) wait_();
        return true;
    } catch (const PrinterFault&) {
        // Only a PrinterFault becomes false here; any other exception passes through without the
        // job being abandoned.
        abandonJob();
        return false;
    }
}

}  // namespace pc
