#pragma once
// The speaker's sound for one run, as --speaker chose it: the host's sound
// output, nothing, or a WAV file. Made before the display takes the screen
// over, so a WAV file that cannot be created is reported on a plain one.

#include <cstdint>
#include <memory>

#include "app/host_sound.h"
#include "app/options.h"
#include "host/sound/wav_file.h"
#include "pc/console.h"
#include "pc/tone_sink.h"

namespace app {

class SpeakerOutput {
public:
    // `realTime`: the display keeps the host's time, so the tones can be
    // heard as they play; otherwise "auto" is silent. Throws
    // host::sound::WavFileError, and ModuleMissing when "auto" would play
    // on the host's sound output and its module is not installed.
    SpeakerOutput(const Options& options, bool realTime);

    // For MachineConfig::speaker; null for silence.
    std::shared_ptr<pc::ToneSink> sink() const { return sink_; }
    // The run ends at this moment of machine time.
    void finish(std::int64_t micros);
    // The program ends the ordinary way: what the speaker still has to
    // play, such as the last window's sweep, is heard first.
    void playOut();

private:
    std::shared_ptr<pc::ToneSink> sink_;
    std::shared_ptr<host::sound::WavFile> wav_;
    std::shared_ptr<HostSound> hostAudio_;
};

// Ends the speaker's recording at the display's time when the run leaves
// its scope, however it leaves.
class SpeakerEnd {
public:
    SpeakerEnd(SpeakerOutput& speaker, pc::Console& display)
        : speaker_(speaker),
          display_(display)
    {
    }
    ~SpeakerEnd() { speaker_.finish(display_.now()); }
    SpeakerEnd(const SpeakerEnd&) = delete;
    SpeakerEnd& operator=(const SpeakerEnd&) = delete;

private:
    SpeakerOutput& speaker_;
    pc::Console& display_;
};

}  // namespace app
