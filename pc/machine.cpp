#include "pc/machine.h"

#include <algorithm>

#include "pc/bios.h"
#include "pc/bios_keys.h"

namespace pc {

namespace {

// Entry points of the ROM BIOS, DOS and the mouse driver, as vectors hold them.
constexpr FarPointer kIret{0xF000, 0xFF53};
// Where the vectors of the services this PC does not emulate point.
constexpr FarPointer kNotEmulated{0xF000, 0xFF50};
constexpr FarPointer kPrintScreenEntry{0xF000, 0xFF54};
constexpr FarPointer kVideoEntry{0xF000, 0xF065};
constexpr FarPointer kKeyboardEntry{0xF000, 0xE82E};
constexpr FarPointer kPrinterEntry{0xF000, 0xEFD2};
constexpr FarPointer kDosEntry{0x0070, 0x0A00};
constexpr FarPointer kMouseEntry{0x0DCE, 0x0010};
// Where the program's own routines are placed.
constexpr std::uint16_t kProgramSegment = 0x1A2B;

// The BIOS's beep when a key finds no room.
constexpr double kBeepHz = 1000, kBeepTicks = 2;

std::shared_ptr<PrinterTarget> printerOf(const MachineConfig& config)
{
    return config.lpt1 ? config.lpt1 : std::make_shared<EmptyPort>();
}

// A speaker with no sound output plays to nobody.
class Silence : public ToneSink {
public:
    void play(const Tone&) override {}
    void end(std::int64_t, RunEnd) override {}
};

std::shared_ptr<ToneSink> toneSinkOf(const MachineConfig& config)
{
    return config.speaker ? config.speaker : std::make_shared<Silence>();
}

}  // namespace

Machine::Machine(MachineConfig config, Console& console)
    : config_(std::move(config)),
      console_(console),
      toneSink_(toneSinkOf(config_)),
      video_(config_.adapter),
      printer_(printerOf(config_), [this] { pause(kPrinterWaitMicros); }),
      speaker_(*toneSink_),
      clock_(config_.startMicrosOfDay),
      files_(config_.drive ? DosFiles(config_.drive) : DosFiles(config_.directory)),
      ports_(video_)
{
    for (int n = 0; n < 256; ++n) vectors_.set(n, kNotEmulated);
    vectors_.set(0x05, kPrintScreenEntry);
    vectors_.set(0x10, kVideoEntry);
    vectors_.set(0x16, kKeyboardEntry);
    vectors_.set(0x17, kPrinterEntry);
    vectors_.set(0x21, kDosEntry);
    // Without a mouse driver its vector points at an IRET, as under DOS.
    vectors_.set(0x33, config_.mouse ? kMouseEntry : kIret);
}

void Machine::interrupt(int number, Registers& regs)
{
    InterruptCall call{number, regs, {}};
    const bool emulated = dispatch(number, regs);
    call.after = regs;
    if (!emulated) unimplementedCalls_.push_back(call);
    if (config_.recordIo) interruptLog_.push_back(call);
}

bool Machine::dispatch(int number, Registers& regs)
{
    const auto entry = vectors_.get(number);
    if (entry == kVideoEntry) return videoBios(video_, regs);
    if (entry == kKeyboardEntry) return keyboardBios(*this, regs);
    if (entry == kPrinterEntry) return printerBios(printer_, regs);
    if (entry == kDosEntry) return dosServices(vectors_, regs);
    if (entry == kMouseEntry) return mouseDriver(mouse_, video_, regs);
    if (entry == kPrintScreenEntry) {
        biosPrintScreen(video_, printer_);
        return true;
    }
    if (entry == kIret) return true;
    if (const auto routine = routines_.find(entry.linear()); routine != routines_.end()) {
        routine->second();
        return true;
    }
    return false;
}

std::uint8_t Machine::in(std::uint16_t port)
{
    // Every bus read takes a microsecond, so polling loops see time pass.
    const auto value = ports_.read(port, now() + busReads_++);
    if (config_.recordIo) portLog_.push_back({port, value, false});
    return value;
}

void Machine::out(std::uint16_t port, std::uint8_t value)
{
    ports_.write(port, value);
    if (config_.recordIo) portLog_.push_back({port, value, true});
}

std::optional<std::size_t> Machine::videoOffset(std::uint16_t segment, std::uint16_t offset) const
{
    const auto base = static_cast<std::uint32_t>(video_.segment()) << 4;
    const auto address = FarPointer{segment, offset}.linear();
    if (address < base || address >= base + Video::kMemorySize) return std::nullopt;
    return address - base;
}

std::uint8_t Machine::peek(std::uint16_t segment, std::uint16_t offset) const
{
    const auto at = videoOffset(segment, offset);
    return at ? video_.readByte(*at) : 0xFF;
}

void Machine::poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value)
{
    if (const auto at = videoOffset(segment, offset)) video_.writeByte(*at, value);
}

FarPointer Machine::installRoutine(std::function<void()> routine)
{
    const FarPointer address{kProgramSegment, static_cast<std::uint16_t>(0x0100 + 0x10 * routines_.size())};
    routines_[address.linear()] = std::move(routine);
    return address;
}

void Machine::poll()
{
    console_.poll(*this);
    takeArrivedKeys();
}

void Machine::idle()
{
    const auto tick = clockWatched_ ? clock_.nextTickAfter(console_.now()) : kNoDeadline;
    clockWatched_ = false;
    console_.idle(*this, std::min(tick, line_.nextArrival()));
    takeArrivedKeys();
}

void Machine::pause(std::int64_t micros)
{
    console_.idle(*this, console_.now() + micros);
    takeArrivedKeys();
}

void Machine::keyPressed(BiosKey key)
{
    if (!line_.send(key, console_.now())) keyLost();
    takeArrivedKeys();
}

void Machine::takeArrivedKeys()
{
    // Reading the clock is most of a check between statements.
    if (line_.empty()) return;
    const auto now = console_.now();
    while (const auto key = line_.arrive(now)) keyArrived(*key);
}

void Machine::keyArrived(BiosKey key)
{
    // A trapped key never reaches the buffer while its trap is on or stopped.
    if (key == keys::F1 && keyTrap_.state() != TrapState::Off) {
        keyTrap_.note();
        return;
    }
    if (!keyboard_.push(key)) keyLost();
}

void Machine::keyLost()
{
    // One beep at a time, however many keys are lost while it sounds.
    const auto now = console_.now();
    if (now < beepEnd_) return;
    speaker_.queue(kBeepHz, kBeepTicks, now);
    beepEnd_ = now + static_cast<std::int64_t>(kBeepTicks * kTickMicros);
}

void Machine::printScreenPressed()
{
    Registers regs;
    interrupt(0x05, regs);
}

void Machine::clearLogs()
{
    portLog_.clear();
    interruptLog_.clear();
}

}  // namespace pc
