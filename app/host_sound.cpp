#include "app/host_sound.h"

#include <algorithm>
#include <dlfcn.h>

#include "app/module_loader.h"
#include "host/posix/host_threads.h"

namespace app {

namespace {

// The module's entry points, as host/host_audio/host_audio_module.cpp
// defines them.
using OpenOutput = pc::ToneSink* (*)();
using OutputFigure = std::int64_t (*)(const pc::ToneSink*);

// Silence after which the output rests.
constexpr std::int64_t kRestMicros = 1000000;
// How often, at most, an open output is looked at for silence.
constexpr auto kLeastLook = std::chrono::milliseconds(100);

}  // namespace

// The module, loaded for as long as the output opened on it lives; the
// output goes first, and the module after it with the libraries it loaded.
class HostSound::Loaded {
public:
    // Null where the module or a sound output cannot be opened.
    static std::unique_ptr<Loaded> open()
    {
        void* module = ::dlopen(modulePath("host-audio").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) return nullptr;
        auto loaded = std::unique_ptr<Loaded>(new Loaded(module));
        const auto openOutput = reinterpret_cast<OpenOutput>(::dlsym(module, "tavodoc_open_host_audio"));
        loaded->played_ = reinterpret_cast<OutputFigure>(::dlsym(module, "tavodoc_host_audio_samples_played"));
        loaded->silence_ = reinterpret_cast<OutputFigure>(::dlsym(module, "tavodoc_host_audio_silence"));
        if (openOutput == nullptr || loaded->played_ == nullptr || loaded->silence_ == nullptr) return nullptr;
        loaded->output_ = openOutput();
        if (loaded->output_ == nullptr) return nullptr;
        return loaded;
    }

    ~Loaded()
    {
        delete output_;
        ::dlclose(module_);
    }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;

    pc::ToneSink& output() { return *output_; }
    std::int64_t samplesPlayed() const { return played_(output_); }
    std::int64_t silenceMicros() const { return silence_(output_); }

private:
    explicit Loaded(void* module)
        : module_(module)
    {
    }

    void* module_;
    pc::ToneSink* output_ = nullptr;
    OutputFigure played_ = nullptr;
    OutputFigure silence_ = nullptr;
};

HostSound::HostSound() = default;

HostSound::~HostSound()
{
    {
        const std::scoped_lock held(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void HostSound::play(const pc::Tone& tone)
{
    const std::scoped_lock held(lock_);
    if (state_ == State::Open) {
        loaded_->output().play(tone);
        return;
    }
    if (state_ == State::Missing || ended_) return;
    if (waiting_.empty()) {
        askedAt_ = Clock::now();
        askedMicros_ = tone.startMicros;
    }
    waiting_.push_back(Waiting{tone, askedAt_ + std::chrono::microseconds(tone.endMicros - askedMicros_)});
    if (!worker_.joinable()) worker_ = host::startHostThread([this] { run(); });
    wake_.notify_one();
}

void HostSound::end(std::int64_t micros, pc::RunEnd how)
{
    std::unique_lock held(lock_);
    ended_ = true;
    wake_.notify_all();
    const auto giveUp = Clock::now() + std::chrono::seconds(1);
    if (how == pc::RunEnd::Stop) {
        waiting_.clear();
        if (state_ == State::Open) loaded_->output().end(micros, how);
    } else {
        changed_.wait_until(held, giveUp, [this] { return waiting_.empty() || state_ == State::Missing; });
        // Once the run has ended the worker leaves an open output open.
        while (state_ == State::Open && loaded_->silenceMicros() < 0 && Clock::now() < giveUp) {
            held.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            held.lock();
        }
    }
    // The window stops its own part of SDL once the run has ended, and SDL
    // starts and stops its parts without a lock: an opening or closing the
    // worker is in is let finish first, within the same second (an output
    // that hangs in opening is not waited for longer). After the end the
    // worker closes nothing until the output goes.
    changed_.wait_until(held, giveUp, [this] { return state_ != State::Opening && state_ != State::Closing; });
}

std::int64_t HostSound::samplesPlayed() const
{
    const std::scoped_lock held(lock_);
    return playedBefore_ + (loaded_ ? loaded_->samplesPlayed() : 0);
}

void HostSound::run()
{
    std::unique_lock held(lock_);
    while (true) {
        wake_.wait(held, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        state_ = State::Opening;
        held.unlock();
        auto loaded = Loaded::open();
        held.lock();
        if (!loaded) {
            state_ = State::Missing;
            waiting_.clear();
            changed_.notify_all();
            return;
        }
        loaded_ = std::move(loaded);
        handOverWaiting();
        state_ = State::Open;
        changed_.notify_all();
        // Once the run has ended, the output stays as the end left it.
        while (!stopping_ && (ended_ || loaded_->silenceMicros() < kRestMicros)) {
            if (ended_) {
                wake_.wait(held, [this] { return stopping_; });
            } else {
                wake_.wait_for(held, untilRest(), [this] { return stopping_ || ended_; });
            }
        }
        state_ = State::Closing;
        playedBefore_ += loaded_->samplesPlayed();
        auto closing = std::move(loaded_);
        held.unlock();
        closing.reset();
        held.lock();
        state_ = State::Closed;
        changed_.notify_all();
    }
}

// The tones that would have ended by now are dropped; the rest play from
// now on, joined as they were.
void HostSound::handOverWaiting()
{
    const auto now = Clock::now();
    for (const auto& waiting : waiting_)
        if (waiting.ends > now) loaded_->output().play(waiting.tone);
    waiting_.clear();
}

HostSound::Clock::duration HostSound::untilRest() const
{
    const auto rest = std::chrono::microseconds(kRestMicros - loaded_->silenceMicros());
    return std::clamp<Clock::duration>(rest, kLeastLook, std::chrono::microseconds(kRestMicros));
}

}  // namespace app
