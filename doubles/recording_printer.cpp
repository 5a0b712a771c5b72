#include "doubles/recording_printer.h"

#include <algorithm>

namespace doubles {

std::optional<std::uint8_t> RecordingPrinter::status()
{
    if (statusDelays > 0) {
        --statusDelays;
        return std::nullopt;
    }
    return statusByte;
}

pc::Delivery RecordingPrinter::send(std::string_view bytes)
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

pc::JobEnd RecordingPrinter::endJob()
{
    if (jobEndStalls) return pc::JobEnd::NotYet;
    ++endedJobs;
    return failJobEnd ? pc::JobEnd::Failed : pc::JobEnd::Done;
}

}  // namespace doubles
