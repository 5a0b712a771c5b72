// Any bytes as a DOS text file, read line by line through the PC's file
// services, give the lines of the DOS rules, each cut to the longest line
// the reader keeps: 64 KiB through the language runtime, or a small limit.

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "check.h"
#include "dos_text.h"
#include "fuzz_pc.h"
#include "scratch_directory.h"

namespace {

constexpr std::size_t kRuntimeLongestLine = 64 * 1024;

std::string describeLine(std::size_t index, const std::string& got, const std::string& wanted)
{
    return "line " + std::to_string(index + 1) + ": " + std::to_string(got.size()) + " bytes read, " +
           std::to_string(wanted.size()) + " expected";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool throughRuntime = in.ConsumeBool();
    const auto smallLimit = in.ConsumeIntegralInRange<std::size_t>(0, 40);
    // A long run of one byte, so that lines pass the 64 KiB limit and the
    // reader's buffer boundaries fall anywhere.
    const auto runLength = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::size_t>(0, 3 * kRuntimeLongestLine) : 0;
    const auto runAt = in.ConsumeIntegral<std::uint16_t>();
    const auto runByte = in.ConsumeIntegral<char>();
    std::string bytes = in.ConsumeRemainingBytesAsString();
    bytes.insert(std::min<std::size_t>(runAt, bytes.size()), runLength, runByte);

    fuzz::writeFile(fuzz::scratchDirectory() / "TAVO.DOC", bytes);
    pc::MachineConfig config;
    config.directory = fuzz::scratchDirectory();
    fuzz::FuzzPc pc(std::move(config));
    auto& files = pc.machine.files();

    const auto limit = throughRuntime ? kRuntimeLongestLine : smallLimit;
    const auto expected = fuzz::dosTextLines(bytes);
    fuzz::require(pc.runtime.open(1, "TAVO.DOC") == pc::FileError::None, "an existing file opens");
    std::string line;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        fuzz::require(!pc.runtime.eof(1), "the file is not at its end while lines are left");
        const auto error = throughRuntime ? pc.runtime.lineInput(1, line) : files.readLine(1, line, limit);
        fuzz::require(error == pc::FileError::None, "a line that is there is read without error");
        const auto wanted = expected[i].substr(0, limit);
        if (line != wanted) fuzz::fail("each line is read as the DOS rules split it", describeLine(i, line, wanted));
    }
    fuzz::require(pc.runtime.eof(1), "the file is at its end after its last line");
    fuzz::require(files.readLine(1, line, limit) == pc::FileError::PastEnd, "reading past the end is refused");
    pc.runtime.close(1);
    return 0;
}
