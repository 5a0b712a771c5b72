/*
 * Sets up a PC for one test, with a temporary folder for its files, and reads back its screen and
 * tones. The default configuration carries doubles that record tones and print jobs, and tones()
 * finds its record again through the machine's own configuration.
 */
#include "harness/machine_fixture.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "doubles/recording_printer.h"

namespace testing_pc {

TempDir::TempDir()
{
    // A folder of its own, never one a crashed run with the same PID left.
    auto name = (std::filesystem::temp_directory_path() / "tavodoc-test-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so the path is taken only afterwards.
    if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = name;
}

TempDir::~TempDir()
{
    // A test may have taken away rights on the folder, which would stop its removal, so the owner
    // gets them back first. The error code keeps the destructor from throwing.
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(std::string_view name, std::string_view bytes) const
{
    const auto file = path_ / std::string(name);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

pc::MachineConfig configFor(pc::Adapter adapter)
{
    pc::MachineConfig config;
    config.adapter = adapter;
    config.recordIo = true;
    config.speaker = std::make_shared<doubles::ToneRecord>();
    config.lpt1 = std::make_shared<doubles::RecordingPrinter>();
    return config;
}

TestPc::TestPc(pc::MachineConfig config)
    : machine(std::move(config), display),
      runtime(machine)
{
}

// text(1, 1, 3) reads the first three cells of the top row, which the video counts as row 0,
// columns 0 to 2.
std::string TestPc::text(int row, int column, int count) const
{
    std::string out;
    for (int i = 0; i < count; ++i) out.push_back(static_cast<char>(character(row, column + i)));
    return out;
}

std::uint8_t TestPc::character(int row, int column) const { return machine.video().character(row - 1, column - 1); }

const std::vector<pc::Tone>& TestPc::tones() const
{
    // Static, so the reference returned stays valid when the speaker is missing or is no
    // ToneRecord.
    static const std::vector<pc::Tone> kNone;
    const auto* record = dynamic_cast<const doubles::ToneRecord*>(machine.config().speaker.get());
    return record ? record->tones() : kNone;
}

void letKeysArrive(pc::Machine& machine)
{
    while (machine.keysOnTheWay()) machine.idle();
}

std::uint8_t TestPc::attr(int row, int column) const { return machine.video().attribute(row - 1, column - 1); }

}  // namespace testing_pc
