#include "app/host_sound.h"

#include "app/module_loader.h"
#include "host/posix/host_threads.h"

namespace app {

namespace {
// The module's entry points, as host/host_audio/host_audio_module.cpp
// defines them.
using OpenOutput = pc::ToneSink* (*)();
}  // namespace

HostSound::~HostSound()
{
    if (opening_.joinable()) opening_.join();
    delete output_;
}

void HostSound::open()
{
    pc::ToneSink* output = nullptr;
    try {
        const auto openOutput =
            reinterpret_cast<OpenOutput>(moduleEntry("host-audio", "tavodoc_open_host_audio", "--speaker auto"));
        output = openOutput();
    } catch (const ModuleMissing&) {
    }
    const std::scoped_lock held(lock_);
    output_ = output;
    ready_ = true;
    if (output_ != nullptr)
        for (const auto& tone : waiting_) output_->play(tone);
    waiting_.clear();
}

void HostSound::play(const pc::Tone& tone)
{
    const std::scoped_lock held(lock_);
    if (ready_) {
        if (output_ != nullptr) output_->play(tone);
        return;
    }
    waiting_.push_back(tone);
    if (!opening_.joinable()) opening_ = host::startHostThread([this] { open(); });
}

void HostSound::end(std::int64_t micros, pc::RunEnd how)
{
    if (opening_.joinable()) opening_.join();
    if (output_ != nullptr) output_->end(micros, how);
}

}  // namespace app
