#pragma once
// The speaker's sound written to a WAV file as the tones come: mono, 16-bit,
// 48 kHz, with silence between tones, so a moment in the file is the same
// moment of machine time. The header is brought up to date with every write,
// so the file is complete and valid whenever the program stops; a recording
// that reaches the format's 4 GiB limit ends there.

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "host/sound/square_wave.h"
#include "pc/tone_sink.h"

namespace host::sound {

class WavFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WavFile : public pc::ToneSink {
public:
    // Creates or truncates the file; throws WavFileError when it cannot.
    explicit WavFile(const std::filesystem::path& path);
    ~WavFile() override;
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    void play(const pc::Tone& tone) override;
    // Ends the recording, however the run ended, with every tone the PC
    // queued written out and silence up to `micros`. Later tones are not
    // written.
    void end(std::int64_t micros, pc::RunEnd how) override;

private:
    // Writes samples up to (not including) `sample`.
    void writeUntil(std::int64_t sample);
    void updateHeader();

    int fd_ = -1;
    SquareWave wave_;
    std::uint64_t dataBytes_ = 0;
    bool full_ = false;
};

}  // namespace host::sound
