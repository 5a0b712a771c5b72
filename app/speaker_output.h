#pragma once
// The speaker's sound for one run, as --speaker chose it: the host's sound
// output, nothing, or a WAV file. Opened once the display has started, so
// that a start the display refuses costs no file; a WAV file that cannot be
// created is reported on the plain screen the display gives back.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/host_sound.h"
#include "app/options.h"
#include "host/posix/exit_hook.h"
#include "host/sound/wav_file.h"
#include "pc/console.h"
#include "pc/tone_sink.h"

namespace app {

class SpeakerOutput {
public:
    // `realTime`: the display keeps the host's time, so the tones can be
    // heard as they play; otherwise "auto" is silent. Throws ModuleMissing
    // when "auto" would play on the host's sound output and its speaker
    // program is not installed.
    SpeakerOutput(const Options& options, bool realTime);

    // Opens the output. Throws host::sound::WavFileError.
    void open();
    // For MachineConfig::speaker; null for silence.
    std::shared_ptr<pc::ToneSink> sink() const { return sink_; }
    // The program ended the ordinary way: what the speaker still has to
    // play, such as the last window's sweep, is heard when the run ends.
    void playOut() { ending_ = pc::RunEnd::PlayOut; }
    // The run ends at this moment of machine time, played out or, without
    // playOut(), stopped. Only the first call counts.
    void finish(std::int64_t micros);
    // Why a recording stopped before the run ended, as a line; nothing
    // when it did not.
    std::optional<std::string> problem() const;

private:
    const Options& options_;
    bool realTime_;
    std::shared_ptr<pc::ToneSink> sink_;
    std::shared_ptr<host::sound::WavFile> recording_;
    pc::RunEnd ending_ = pc::RunEnd::Stop;
    bool finished_ = false;
};

// Ends the speaker's run at the display's time when the run leaves its
// scope, however it leaves; also when the program goes from inside it (the
// window's X server lost), so that a recording holds the run up to then.
class SpeakerEnd {
public:
    SpeakerEnd(SpeakerOutput& speaker, pc::Console& display);
    ~SpeakerEnd() { speaker_.finish(display_.now()); }
    SpeakerEnd(const SpeakerEnd&) = delete;
    SpeakerEnd& operator=(const SpeakerEnd&) = delete;

private:
    SpeakerOutput& speaker_;
    pc::Console& display_;
    host::ExitHook atExit_;
};

}  // namespace app
