#pragma once
// The I/O ports of the display adapter that programs address directly:
// mode control 3B8h and 3D8h, the DAC ports 3C6h, 3C8h and 3C9h, and the
// status ports 3BAh and 3DAh, whose retrace bits follow bus time.

#include <cstdint>

#include "pc/video.h"

namespace pc {

class Ports {
public:
    explicit Ports(Video& video)
        : video_(video)
    {
    }

    // `busMicros` is the time on the bus when the port is read.
    std::uint8_t read(std::uint16_t port, std::int64_t busMicros) const;
    void write(std::uint16_t port, std::uint8_t value);

private:
    std::uint8_t read3DA(std::int64_t busMicros) const;
    std::uint8_t read3BA(std::int64_t busMicros) const;
    void write3D8(std::uint8_t value);
    void write3B8(std::uint8_t value);
    // The adapter's input status port in its current mode: 3BAh or 3DAh.
    std::uint16_t statusPort() const;

    Video& video_;
};

}  // namespace pc
