#pragma once
// Where a WAV recording's bytes go: a file on the host, or a stand-in for
// tests and fuzzing. Calls behave as pwrite and ftruncate do: a write may
// take fewer bytes than it was given, and an error is an errno value.

#include <cstddef>
#include <cstdint>

namespace host::sound {

struct Written {
    std::size_t bytes = 0;
    int error = 0;  // errno, or 0
};

class WavOutput {
public:
    virtual ~WavOutput() = default;
    virtual Written write(const std::uint8_t* bytes, std::size_t size, std::uint64_t at) = 0;
    // Sets the size: longer adds zeros, shorter cuts. 0 or an errno.
    virtual int resize(std::uint64_t size) = 0;
    // The recording is over and well formed: it takes its name. 0 or an
    // errno.
    virtual int finish() = 0;
};

}  // namespace host::sound
