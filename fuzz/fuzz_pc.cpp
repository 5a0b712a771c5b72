#include "fuzz_pc.h"

namespace fuzz {

FuzzPc::FuzzPc(pc::MachineConfig config)
    : machine(std::move(config), display),
      runtime(machine),
      ctx(runtime)
{
}

void fillWithPattern(pc::Video& video, std::uint8_t seed)
{
    // Attributes without a red background and characters from the upper half.
    static constexpr std::uint8_t kAttributes[] = {0x2E, 0x5A, 0x61, 0xD3};
    for (int row = 0; row < video.rows(); ++row) {
        for (int column = 0; column < pc::Video::kColumns; ++column) {
            const auto n = static_cast<unsigned>(row * pc::Video::kColumns + column + seed);
            video.put(row, column, static_cast<std::uint8_t>(0xA0 + n % 23), kAttributes[n % 4]);
        }
    }
}

}  // namespace fuzz
