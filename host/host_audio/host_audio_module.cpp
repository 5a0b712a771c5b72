// The host's sound output as a module the program loads while the speaker
// sounds and unloads again when it rests. The program declares the same
// signatures in app/host_sound.cpp; nothing thrown leaves the module.

#include <cstdint>
#include <exception>
#include <memory>

#include "host/host_audio/host_audio.h"
#include "host/sound/square_wave.h"
#include "pc/tone_sink.h"

namespace {

const host::sound::HostAudio& audio(const pc::ToneSink* output)
{
    return *static_cast<const host::sound::HostAudio*>(output);
}

}  // namespace

// An open sound output, which the caller deletes; null where none opens.
extern "C" pc::ToneSink* tavodoc_open_host_audio() noexcept
{
    try {
        auto output = std::make_unique<host::sound::HostAudio>();
        return output->playing() ? output.release() : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

extern "C" std::int64_t tavodoc_host_audio_samples_played(const pc::ToneSink* output) noexcept
{
    return audio(output).samplesPlayed();
}

// Microseconds of silence since the last tone left the output; negative
// while one has still to.
extern "C" std::int64_t tavodoc_host_audio_silence(const pc::ToneSink* output) noexcept
{
    return audio(output).silence() * 1000000 / host::sound::kSampleRate;
}
