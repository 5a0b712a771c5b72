#include "app/host_sound.h"

#include "app/module_loader.h"

namespace app {

namespace {
// The module's entry points, as host/host_audio/host_audio_module.cpp
// defines them.
using OpenOutput = pc::ToneSink* (*)();
using PlayOut = void (*)(pc::ToneSink*);
}  // namespace

HostSound::~HostSound() { delete output_; }

void HostSound::play(const pc::Tone& tone)
{
    if (!tried_) {
        tried_ = true;
        try {
            const auto open =
                reinterpret_cast<OpenOutput>(moduleEntry("host-audio", "tavodoc_open_host_audio", "--speaker auto"));
            playOut_ =
                reinterpret_cast<PlayOut>(moduleEntry("host-audio", "tavodoc_play_out_host_audio", "--speaker auto"));
            output_ = open();
        } catch (const ModuleMissing&) {
            output_ = nullptr;
        }
    }
    if (output_ != nullptr) output_->play(tone);
}

void HostSound::playOut()
{
    if (output_ != nullptr) playOut_(output_);
}

}  // namespace app
