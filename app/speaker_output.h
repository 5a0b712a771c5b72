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
    // The program ended the ordinary way: what the speaker still has to
    // play, such as the last window's sweep, is heard when the run ends.
    void playOut() { ending_ = pc::RunEnd::PlayOut; }
    // The run ends at this moment of machine time, played out or, without
    // playOut(), stopped. Only the first call counts.
    void finish(std::int64_t micros);

private:
    std::shared_ptr<pc::ToneSink> sink_;
    pc::RunEnd ending_ = pc::RunEnd::Stop;
    bool finished_ = false;
};

// Ends the speaker's run at the display's time when the run leaves its
// scope, however it leaves.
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
