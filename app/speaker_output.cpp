#include "app/speaker_output.h"

#include "app/module_loader.h"
#include "app/text_out.h"

namespace app {

SpeakerOutput::SpeakerOutput(const Options& options, bool realTime)
    : options_(options),
      realTime_(realTime)
{
    // A missing speaker program is said before the display takes the screen
    // over.
    if (options_.speaker == SpeakerKind::Auto && realTime_) requirePart(helperPath("speaker"), "--speaker auto");
}

void SpeakerOutput::open()
{
    switch (options_.speaker) {
    case SpeakerKind::Auto:
        if (realTime_) sink_ = std::make_shared<HostSound>();
        break;
    case SpeakerKind::Off: break;
    case SpeakerKind::WavFile:
        recording_ = std::make_shared<host::sound::WavFile>(options_.speakerFile);
        sink_ = recording_;
        break;
    }
}

void SpeakerOutput::finish(std::int64_t micros)
{
    if (!sink_ || finished_) return;
    finished_ = true;
    sink_->end(micros, ending_);
}

std::optional<std::string> SpeakerOutput::problem() const
{
    if (!recording_) return std::nullopt;
    return recording_->stopped();
}

SpeakerEnd::SpeakerEnd(SpeakerOutput& speaker, pc::Console& display)
    : speaker_(speaker),
      display_(display),
      atExit_([this] {
          speaker_.finish(display_.now());
          if (const auto problem = speaker_.problem()) standardError() << "tavodoc: " << *problem << '\n';
      })
{
}

}  // namespace app
