#include "app/speaker_output.h"

#include "app/module_loader.h"

namespace app {

SpeakerOutput::SpeakerOutput(const Options& options, bool realTime)
{
    switch (options.speaker) {
    case SpeakerKind::Auto:
        if (realTime) {
            requireModule("host-audio", "--speaker auto");
            hostAudio_ = std::make_shared<HostSound>();
            sink_ = hostAudio_;
        }
        break;
    case SpeakerKind::Off: break;
    case SpeakerKind::WavFile:
        wav_ = std::make_shared<host::sound::WavFile>(options.speakerFile);
        sink_ = wav_;
        break;
    }
}

void SpeakerOutput::finish(std::int64_t micros)
{
    if (wav_) wav_->finish(micros);
}

void SpeakerOutput::playOut()
{
    if (hostAudio_) hostAudio_->playOut();
}

}  // namespace app
