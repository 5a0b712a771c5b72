#include "app/speaker_output.h"

#include "app/module_loader.h"

namespace app {

SpeakerOutput::SpeakerOutput(const Options& options, bool realTime)
{
    switch (options.speaker) {
    case SpeakerKind::Auto:
        if (realTime) {
            requireModule("host-audio", "--speaker auto");
            sink_ = std::make_shared<HostSound>();
        }
        break;
    case SpeakerKind::Off: break;
    case SpeakerKind::WavFile: sink_ = std::make_shared<host::sound::WavFile>(options.speakerFile); break;
    }
}

void SpeakerOutput::finish(std::int64_t micros)
{
    if (!sink_ || finished_) return;
    finished_ = true;
    sink_->end(micros, ending_);
}

}  // namespace app
