#include "pc/ports.h"

namespace pc {

namespace {

constexpr std::uint8_t kRetraceBit = 0x08;
constexpr std::uint8_t kDisplayDisabledBit = 0x01;
constexpr std::uint8_t kBlinkEnableBit = 0x20;
constexpr std::uint8_t kNoDevice = 0xFF;

struct Timing {
    std::int64_t frame;    // microseconds from one vertical retrace to the next
    std::int64_t retrace;  // how long the retrace bit stays set
};

Timing timingOf(Adapter a)
{
    switch (a) {
    case Adapter::Vga:
    case Adapter::VgaMono:
    case Adapter::Mcga: return {14286, 64};        // 70 Hz
    case Adapter::Hercules: return {20000, 1000};  // 50 Hz
    default: return {16667, 200};                  // 60 Hz
    }
}

bool inRetrace(Adapter a, std::int64_t t)
{
    const auto timing = timingOf(a);
    return t % timing.frame < timing.retrace;
}

// One text line of 31.5 kHz: about 32 microseconds, the last 6 blanked.
bool inHorizontalBlank(std::int64_t t) { return t % 32 >= 26; }

}  // namespace

std::uint16_t Ports::statusPort() const
{
    switch (video_.adapter()) {
    case Adapter::Mda:
    case Adapter::Hercules:
    case Adapter::EgaMono: return 0x3BA;
    case Adapter::Vga:
    case Adapter::VgaMono: return video_.monochrome() ? 0x3BA : 0x3DA;
    default: return 0x3DA;
    }
}

std::uint8_t Ports::read(std::uint16_t port, std::int64_t busMicros) const
{
    switch (port) {
    case 0x3DA: return read3DA(busMicros);
    case 0x3BA: return read3BA(busMicros);
    default: return kNoDevice;
    }
}

void Ports::write(std::uint16_t port, std::uint8_t value)
{
    switch (port) {
    case 0x3D8: write3D8(value); break;
    case 0x3B8: write3B8(value); break;
    case 0x3C6: video_.writePixelMask(value); break;
    case 0x3C8: video_.writeDacIndex(value); break;
    case 0x3C9: video_.writeDacData(value); break;
    default: break;
    }
}

std::uint8_t Ports::read3DA(std::int64_t t) const
{
    if (statusPort() != 0x3DA) return kNoDevice;
    const bool vertical = inRetrace(video_.adapter(), t);
    std::uint8_t status = 0xF0;
    if (vertical) status |= kRetraceBit;
    if (vertical || inHorizontalBlank(t)) status |= kDisplayDisabledBit;
    return status;
}

std::uint8_t Ports::read3BA(std::int64_t t) const
{
    if (statusPort() != 0x3BA) return kNoDevice;
    const auto adapter = video_.adapter();
    std::uint8_t status = 0xF0;
    if (inHorizontalBlank(t)) status |= kDisplayDisabledBit;
    if (adapter == Adapter::Hercules) {
        // The Hercules card's bit 7 drops during vertical sync.
        if (inRetrace(adapter, t)) status &= 0x7F;
    } else if (adapter != Adapter::Mda && inRetrace(adapter, t)) {
        status |= kRetraceBit;
    }
    return status;
}

// The CGA's mode control register: bit 5 chooses blinking over bright
// backgrounds. Other adapters have no register here.
void Ports::write3D8(std::uint8_t value)
{
    if (video_.adapter() == Adapter::Cga) video_.setBlink((value & kBlinkEnableBit) != 0);
}

// The MDA's and Hercules card's mode control register, with the same bit 5.
void Ports::write3B8(std::uint8_t value)
{
    const auto a = video_.adapter();
    if (a == Adapter::Mda || a == Adapter::Hercules) video_.setBlink((value & kBlinkEnableBit) != 0);
}

}  // namespace pc
