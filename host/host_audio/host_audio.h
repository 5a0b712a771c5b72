#pragma once
// The speaker on the host's sound output, through SDL2's audio: the tones
// play as they come, a few milliseconds behind the screen, one after another
// without gaps where the PC played them so. It is opened for tones about to
// come: its first buffer waits a moment for them. At rest it can be closed,
// device and SDL's audio with its threads, and the next tone opens it again.
// Where the host has no sound output the tones go nowhere, without a word.

#include <cstdint>
#include <memory>

#include "pc/tone_sink.h"

namespace host::sound {

class HostAudio : public pc::ToneSink {
public:
    HostAudio();
    ~HostAudio() override;
    HostAudio(const HostAudio&) = delete;
    HostAudio& operator=(const HostAudio&) = delete;

    // Whether the sound output is open.
    bool playing() const;
    // Opens the output again if it was closed; where it no longer opens,
    // or never opened, the tone goes nowhere.
    void play(const pc::Tone& tone) override;
    // Closes the output. What it played and where its tones stood is kept,
    // so the samples count on from there once it is open again.
    void close();
    // The samples written to the sound output so far.
    std::int64_t samplesPlayed() const;
    // The samples of silence the output has written since the last tone
    // left it; negative while a tone handed over has still to.
    std::int64_t silence() const;
    // The output keeps the host's time, so the moment does not matter.
    // Played out, it waits, for at most a second, until the tones handed
    // over have left the sound output; stopped, it falls silent at once.
    void end(std::int64_t micros, pc::RunEnd how) override;

private:
    bool open();
    void playOut();

    struct Output;
    std::unique_ptr<Output> output_;
};

}  // namespace host::sound
