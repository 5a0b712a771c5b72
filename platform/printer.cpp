#include "platform/printer.h"

namespace pc {

bool RecordingPrinter::send(std::string_view bytes)
{
    if (acceptLimit < 0) {
        received.append(bytes);
        return true;
    }
    const auto room = static_cast<std::size_t>(acceptLimit) > received.size()
                          ? static_cast<std::size_t>(acceptLimit) - received.size()
                          : 0;
    received.append(bytes.substr(0, room));
    return bytes.size() <= room;
}

bool RecordingPrinter::endJob()
{
    ++endedJobs;
    return !failJobEnd;
}

void Printer::write(std::string_view bytes)
{
    if (!target_->send(bytes)) throw PrinterFault("printer does not take the bytes");
}

void Printer::endJob()
{
    if (!target_->endJob()) throw PrinterFault("printer did not take the print job");
}

}  // namespace pc
