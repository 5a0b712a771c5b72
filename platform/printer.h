#pragma once
// The first parallel port, LPT1: its status byte and its byte stream. Where
// the bytes go is a target; the recording target keeps them for tests.

#include <cstdint>
#include <memory>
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

class PrinterTarget {
public:
    virtual ~PrinterTarget() = default;
    virtual std::uint8_t status() = 0;
    // False when the bytes could not be delivered.
    virtual bool send(std::string_view bytes) = 0;
    // The print job is complete: the target receives it whole now. False
    // when it could not take the job.
    virtual bool endJob() { return true; }
    // A job given up after an error: closed without a verdict.
    virtual void abandonJob() {}
};

class RecordingPrinter : public PrinterTarget {
public:
    std::uint8_t status() override { return statusByte; }
    bool send(std::string_view bytes) override;
    bool endJob() override;
    void abandonJob() override { ++abandonedJobs; }

    std::string received;
    std::uint8_t statusByte = kPrinterReady;
    // Bytes accepted before every further send fails; negative: no limit.
    long long acceptLimit = -1;
    bool failJobEnd = false;
    int endedJobs = 0;
    int abandonedJobs = 0;
};

// A byte that could not be sent to the printer, as the program can catch it.
class PrinterFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Printer {
public:
    explicit Printer(std::shared_ptr<PrinterTarget> target)
        : target_(std::move(target))
    {
    }

    std::uint8_t status() { return target_->status(); }
    // Throws PrinterFault when the target does not take the bytes.
    void write(std::string_view bytes);
    // Throws PrinterFault when the target does not take the job.
    void endJob();
    void abandonJob() { target_->abandonJob(); }
    PrinterTarget& target() { return *target_; }

private:
    std::shared_ptr<PrinterTarget> target_;
};

}  // namespace pc
