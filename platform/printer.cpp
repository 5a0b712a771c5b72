#include "platform/printer.h"

#include <algorithm>

namespace pc {

std::optional<std::uint8_t> RecordingPrinter::status()
{
    if (statusDelays > 0) {
        --statusDelays;
        return std::nullopt;
    }
    return statusByte;
}

Delivery RecordingPrinter::send(std::string_view bytes)
{
    const auto roomBelow = [&](long long limit) {
        if (limit < 0) return bytes.size();
        const auto cap = static_cast<std::size_t>(limit);
        return std::min(bytes.size(), cap > received.size() ? cap - received.size() : 0);
    };
    const bool fails = roomBelow(acceptLimit) < bytes.size();
    const auto taken = std::min(roomBelow(acceptLimit), roomBelow(stallLimit));
    received.append(bytes.substr(0, taken));
    return {taken, fails};
}

JobEnd RecordingPrinter::endJob()
{
    if (jobEndStalls) return JobEnd::NotYet;
    ++endedJobs;
    return failJobEnd ? JobEnd::Failed : JobEnd::Done;
}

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
            job.remove_prefix(write(job));
            if (!job.empty()) wait_();
        }
        while (!endJob()) wait_();
        return true;
    } catch (const PrinterFault&) {
        abandonJob();
        return false;
    }
}

}  // namespace pc
