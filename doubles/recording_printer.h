#pragma once
// A printer for tests: it keeps every byte it takes, and its knobs make it
// slow, stalled, out of order or failing.

#include <optional>
#include <string>
#include <string_view>

#include "pc/printer.h"

namespace doubles {

class RecordingPrinter : public pc::PrinterTarget {
public:
    std::optional<std::uint8_t> status() override;
    pc::Delivery send(std::string_view bytes) override;
    pc::JobEnd endJob() override;
    void abandonJob() override { ++abandonedJobs; }

    std::string received;
    std::uint8_t statusByte = pc::kPrinterReady;
    // How many times status() says "not now" before it answers.
    int statusDelays = 0;
    // Bytes accepted before every further send fails; negative: no limit.
    long long acceptLimit = -1;
    // Bytes accepted before the printer stalls and takes nothing more, with
    // no error; negative: it never stalls.
    long long stallLimit = -1;
    bool failJobEnd = false;
    // The job end says "not yet" while this is set.
    bool jobEndStalls = false;
    int endedJobs = 0;
    int abandonedJobs = 0;
};

}  // namespace doubles
