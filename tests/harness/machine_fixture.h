#pragma once
// A fresh PC on the headless display for a test, with its runtime, and a
// temporary directory for its files.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "doubles/tone_record.h"
#include "host/headless/headless.h"
#include "pc/machine.h"
#include "pc/runtime.h"

namespace testing_pc {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

// A machine that records its port accesses, interrupts, tones and print jobs.
pc::MachineConfig configFor(pc::Adapter adapter);

struct TestPc {
    explicit TestPc(pc::MachineConfig config = configFor(pc::Adapter::Vga));

    host::HeadlessDisplay display;
    pc::Machine machine;
    pc::Runtime runtime;

    // Screen cells, rows and columns counted from 1.
    std::string text(int row, int column, int count) const;
    std::uint8_t character(int row, int column) const;
    std::uint8_t attr(int row, int column) const;
    double seconds() { return static_cast<double>(display.now()) / 1e6; }
    // Every tone the speaker has played.
    const std::vector<pc::Tone>& tones() const;
};

// Lets the keys on their way down the keyboard's line reach the BIOS buffer.
void letKeysArrive(pc::Machine& machine);

constexpr std::uint8_t attribute(int foreground, int background)
{
    return static_cast<std::uint8_t>((foreground & 15) | ((background & 7) << 4) | ((foreground & 16) ? 0x80 : 0));
}

inline constexpr std::int64_t kSecond = 1000000;

}  // namespace testing_pc
