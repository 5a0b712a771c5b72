#pragma once
// The first parallel port, LPT1: its status byte and its byte stream. Where
// the bytes go is a target; the recording target keeps them for tests. A
// target never blocks: what it cannot do at once it answers with "not now",
// and the asker lets the PC go on for a moment and asks again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pc {

// Status bits as the printer BIOS reports them in AH.
inline constexpr std::uint8_t kPrinterTimeOut = 0x01;
inline constexpr std::uint8_t kPrinterIoError = 0x08;
inline constexpr std::uint8_t kPrinterSelected = 0x10;
inline constexpr std::uint8_t kPrinterOutOfPaper = 0x20;
inline constexpr std::uint8_t kPrinterNotBusy = 0x80;
inline constexpr std::uint8_t kPrinterReady = kPrinterNotBusy | kPrinterSelected;

// How long the PC goes on, for a port that waits, before its printer is
// asked again.
inline constexpr std::int64_t kPrinterWaitMicros = 10000;

// What a target did with the bytes it was offered.
struct Delivery {
    // How many it took, from the front; 0 while it takes none for now.
    std::size_t taken = 0;
    // They cannot be delivered: the job has failed.
    bool failed = false;
};

enum class JobEnd { Done, NotYet, Failed };

class PrinterTarget {
public:
    virtual ~PrinterTarget() = default;
    // The status byte; empty while the target is still finding it out.
    virtual std::optional<std::uint8_t> status() = 0;
    virtual Delivery send(std::string_view bytes) = 0;
    // The print job is complete. NotYet while the target is still
    // finishing it, Failed when it could not take the job.
    virtual JobEnd endJob() { return JobEnd::Done; }
    // A job given up: what the target still holds of it is dropped, at once.
    virtual void abandonJob() {}
};

// Nothing on the port: the BIOS waits for an answer that never comes.
class EmptyPort : public PrinterTarget {
public:
    std::optional<std::uint8_t> status() override { return kPrinterTimeOut; }
    Delivery send(std::string_view) override { return {0, true}; }
};

// A byte that could not be sent to the printer, as the program can catch it.
class PrinterFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Printer {
public:
    // `wait` lets the machine go on for a moment (input is taken, the
    // screen shown) while the port waits for its printer.
    Printer(std::shared_ptr<PrinterTarget> target, std::function<void()> wait)
        : target_(std::move(target)),
          wait_(std::move(wait))
    {
    }

    // The status byte, as the port reads it: waits while the target finds it out.
    std::uint8_t status();
    // Sends what the target takes now and says how many bytes that was.
    // Throws PrinterFault when the target cannot deliver them.
    std::size_t write(std::string_view bytes);
    // True once the target has the whole job, false while it is finishing
    // it. Throws PrinterFault when it did not take the job.
    bool endJob();
    void abandonJob() { target_->abandonJob(); }
    // A whole job from the BIOS itself, waited for as long as the printer
    // takes; false when it failed, and then the job is given up.
    bool printWhole(std::string_view job);
    PrinterTarget& target() { return *target_; }

private:
    std::shared_ptr<PrinterTarget> target_;
    std::function<void()> wait_;
};

}  // namespace pc
