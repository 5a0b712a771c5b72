#pragma once
// The speaker's sound written to a WAV file as the tones come: mono, 16-bit,
// 48 kHz, with silence between tones, so a moment in the file is the same
// moment of machine time. The header is brought up to date with every write,
// so what has been written is a valid WAV whenever the program stops; a
// recording that reaches the format's 4 GiB limit ends there.
//
// A write that fails (a full disk, a file size limit) ends the recording
// where the last whole sample went: the header then says so, nothing stands
// after the data, and stopped() tells where and why.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/sound/recording_file.h"
#include "host/sound/square_wave.h"
#include "host/sound/wav_output.h"
#include "pc/tone_sink.h"

namespace host::sound {

class WavFile : public pc::ToneSink {
public:
    // Records to a RecordingFile; throws WavFileError when it cannot.
    explicit WavFile(const std::filesystem::path& path);
    // Records to `output`, named `name` in what stopped() says; throws
    // WavFileError when not even the header can be written.
    WavFile(std::unique_ptr<WavOutput> output, std::string name);
    ~WavFile() override;
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    void play(const pc::Tone& tone) override;
    // Ends the recording, however the run ended, with every tone the PC
    // queued written out and silence up to `micros`. Later tones are not
    // written.
    void end(std::int64_t micros, pc::RunEnd how) override;

    // Why the recording stopped before its end, as a line for the reader;
    // nothing while every write has succeeded.
    const std::optional<std::string>& stopped() const { return stopped_; }
    // The bytes of samples in the file.
    std::uint64_t dataBytes() const { return dataBytes_; }

private:
    // Writes samples up to (not including) `sample`.
    void writeUntil(std::int64_t sample);
    // Writes all of it, however many writes that takes; an errno, or 0.
    int writeAll(const std::uint8_t* bytes, std::size_t size, std::uint64_t at, std::size_t& written);
    void updateHeader();
    void stop(int error);
    void close();

    std::unique_ptr<WavOutput> output_;
    std::string name_;
    SquareWave wave_;
    std::uint64_t dataBytes_ = 0;
    // No more samples: the end came, or a write failed.
    bool full_ = false;
    bool closed_ = false;
    std::optional<std::string> stopped_;
};

}  // namespace host::sound
