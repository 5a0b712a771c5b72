#include "host/host_audio/host_audio.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "host/sdl/sdl_part.h"
#include "host/sound/square_wave.h"

namespace host::sound {

namespace {

// 512 samples: the output runs about 11 ms behind the tones' hand-over.
constexpr Uint16 kBufferSamples = 512;
// A tone after a pause starts at most this far ahead of what is being
// written, however the two clocks have drifted.
constexpr std::int64_t kMostLead = kSampleRate / 100;
// How long the first buffer waits for the tones the output was opened for:
// written without them, it would hold them back a whole buffer.
constexpr auto kFirstToneWait = std::chrono::milliseconds(20);

}  // namespace

struct HostAudio::Output {
    // Let go of while no output is open: SDL's sound drivers keep threads
    // of their own (ALSA's looks for new devices ten times a second).
    std::unique_ptr<sdl::SdlPart> audio;
    SDL_AudioDeviceID device = 0;
    std::mutex mutex;
    std::condition_variable tonesArrived;
    std::vector<pc::Tone> arrived;
    // Until the first buffer since the output opened.
    bool opening = false;
    // Closed at rest, to be opened again for the next tone; an output that
    // never opened is not looked for again at every tone.
    bool resting = false;
    std::atomic<std::int64_t> played{0};
    // Where the last tone placed ends, in samples of the output.
    std::atomic<std::int64_t> placedEnd{0};

    // The audio thread's own: the wave and where the last tone went in it.
    SquareWave wave;
    bool placedAny = false;
    pc::Tone last;
    std::int64_t lastEnd = 0;

    void place(const pc::Tone& tone);
    static void fill(void* self, Uint8* stream, int bytes);
};

// Machine time and the sound output's samples run at nearly the same pace
// from different clocks: a tone that follows the one before without a gap
// stays joined to it, one after a pause keeps its pause but is never placed
// before what is being written, nor far ahead of it.
void HostAudio::Output::place(const pc::Tone& tone)
{
    const auto length = sampleAt(tone.endMicros) - sampleAt(tone.startMicros);
    std::int64_t start = wave.position();
    if (placedAny) {
        const auto pause = sampleAt(tone.startMicros) - sampleAt(last.endMicros);
        start = std::clamp(lastEnd + std::max<std::int64_t>(pause, 0), wave.position(), wave.position() + kMostLead);
        if (pause == 0) start = std::max(lastEnd, wave.position());
    }
    wave.add(PlacedTone{tone.frequency, start, start + length});
    placedAny = true;
    last = tone;
    lastEnd = start + length;
    placedEnd = lastEnd;
}

void HostAudio::Output::fill(void* self, Uint8* stream, int bytes)
{
    auto& output = *static_cast<Output*>(self);
    {
        // Placed while held, so that a tone is always either waiting or
        // counted in where the placed tones end.
        std::unique_lock lock(output.mutex);
        if (output.opening)
            output.tonesArrived.wait_for(lock, kFirstToneWait, [&output] { return !output.arrived.empty(); });
        output.opening = false;
        for (const auto& tone : output.arrived) output.place(tone);
        output.arrived.clear();
    }
    const auto count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    output.wave.render(reinterpret_cast<std::int16_t*>(stream), count);
    output.played += static_cast<std::int64_t>(count);
}

HostAudio::HostAudio()
    : output_(std::make_unique<Output>())
{
    open();
}

HostAudio::~HostAudio() { close(); }

bool HostAudio::open()
{
    auto& output = *output_;
    output.audio = std::make_unique<sdl::SdlPart>(sdl::Part::Audio);
    if (!output.audio->ok()) {
        output.audio.reset();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = &Output::fill;
    wanted.userdata = &output;
    SDL_AudioSpec obtained{};
    {
        std::lock_guard lock(output.mutex);
        output.opening = true;
    }
    {
        sdl::QuietStderr quiet;
        output.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    }
    if (output.device == 0) {
        output.audio.reset();
        return false;
    }
    SDL_PauseAudioDevice(output.device, 0);
    output.resting = false;
    return true;
}

void HostAudio::close()
{
    if (output_->device == 0) return;
    // Returns once the output's thread has ended.
    SDL_CloseAudioDevice(output_->device);
    output_->device = 0;
    output_->audio.reset();
    output_->resting = true;
}

bool HostAudio::playing() const { return output_->device != 0; }

void HostAudio::play(const pc::Tone& tone)
{
    if (!playing() && !output_->resting) return;
    {
        std::lock_guard lock(output_->mutex);
        output_->arrived.push_back(tone);
    }
    // Opened with the tone already waiting, the first buffer takes it.
    if (!playing() && !open()) {
        std::lock_guard lock(output_->mutex);
        output_->arrived.clear();
        return;
    }
    output_->tonesArrived.notify_one();
}

std::int64_t HostAudio::samplesPlayed() const { return output_->played; }

std::int64_t HostAudio::silence() const
{
    std::lock_guard lock(output_->mutex);
    // A buffer more: what was written last must also leave the device.
    const auto afterLast = output_->played - (output_->placedEnd + kBufferSamples);
    return output_->arrived.empty() ? afterLast : std::min<std::int64_t>(afterLast, -1);
}

void HostAudio::end(std::int64_t, pc::RunEnd how)
{
    if (!playing()) return;
    if (how == pc::RunEnd::PlayOut) {
        playOut();
    } else {
        SDL_PauseAudioDevice(output_->device, 1);
    }
}

void HostAudio::playOut()
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < giveUp && silence() < 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace host::sound
