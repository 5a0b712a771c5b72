#pragma once
// What a CUPS queue reports about itself, read as the status byte of LPT1.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/printer.h"

namespace host {

struct QueueReport {
    enum class State { Idle, Processing, Stopped };
    State state = State::Idle;
    // printer-state-reasons, as the server spells them.
    std::vector<std::string> reasons;
    bool acceptingJobs = true;
};

// A queue that does not exist, or a server that does not answer.
inline constexpr std::uint8_t kQueueNotAnswering = pc::kPrinterReady | pc::kPrinterTimeOut;

// A reason's keyword without its -error, -warning or -report suffix.
std::string_view reasonKeyword(std::string_view reason);
std::uint8_t statusOfQueue(const QueueReport& report);

}  // namespace host
