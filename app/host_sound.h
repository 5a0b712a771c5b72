#pragma once
// The host's sound output, there only while the speaker sounds: the speaker
// program (tavodoc-speaker, which plays through SDL2) is started at a tone,
// closes its output after a second of silence, opens it again for the next
// tone and ends after ten seconds of silence, so that the viewer itself
// never loads SDL's audio or a sound server's libraries, and a viewer at
// rest has no sound device open and no sound process or thread waking it. A
// run whose PC never sounds starts no speaker at all.
//
// One thread of the output's own starts the speaker, talks with it and
// reaps it; the PC's thread only hands tones over and never waits for the
// speaker, nor does a speaker that is gone or stuck stop the viewer. A tone
// asked for while no speaker is open plays once one is, unless it would have
// ended by then. Where the speaker program cannot run or finds no sound
// output the tones go nowhere for the rest of the run, as they do on a host
// without a sound output; a speaker that goes after it has played is
// started again for the next tone.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/module_loader.h"
#include "app/speaker_process.h"
#include "pc/tone_sink.h"

namespace app {

class HostSound : public pc::ToneSink {
public:
    // `speaker`: the speaker program.
    explicit HostSound(std::filesystem::path speaker = helperPath("speaker"));
    ~HostSound() override;
    HostSound(const HostSound&) = delete;
    HostSound& operator=(const HostSound&) = delete;

    void play(const pc::Tone& tone) override;
    // Played out, waits for at most a second, until the tones handed over
    // have left the output (starting a speaker for them if they still wait
    // for one); stopped, falls silent at once.
    void end(std::int64_t micros, pc::RunEnd how) override;
    // The samples the output has written, over all its speakers, as far as
    // they have said: at a tone's first samples after silence, at rest and
    // at their end.
    std::int64_t samplesPlayed() const;

private:
    using Clock = std::chrono::steady_clock;
    enum class State { Closed, Starting, Open, Leaving, Missing };
    struct Waiting {
        pc::Tone tone;
        Clock::time_point ends;
    };

    // What the worker knows of the speaker it talks with.
    struct Talk {
        host::speaker::RecordReader reader{host::speaker::RecordKind::Opened, host::speaker::RecordKind::NoOutput,
                                           host::speaker::RecordKind::Sounding, host::speaker::RecordKind::RestOffer,
                                           host::speaker::RecordKind::Final};
        bool opened = false;
        bool noOutput = false;
        // It has said what it played.
        bool played = false;
        bool letGo = false;
        bool shut = false;
        // The end of its output.
        bool heardEnd = false;
    };

    void run();
    bool talk(std::unique_lock<std::mutex>& held);
    void hear(const host::speaker::Record& record, Talk& talk);
    void shutDown(Talk& talk);
    void wait(const pc::Tone& tone);
    bool send(const pc::Tone& tone);
    void handOverWaiting();
    void poke() const;
    void drainPokes() const;

    const std::filesystem::path program_;
    mutable std::mutex lock_;
    // Woken: the worker at rest, for tones to start a speaker for.
    std::condition_variable wake_;
    // Woken: the end of a run, when a speaker has opened or is gone.
    std::condition_variable changed_;
    // Wakes the worker while it listens to a speaker.
    int pokes_[2] = {-1, -1};
    State state_ = State::Closed;
    bool ended_ = false;
    bool stopping_ = false;
    // What the worker is to do to the speaker it talks with.
    bool silenceNow_ = false;
    bool playOutNow_ = false;
    bool stuck_ = false;
    std::unique_ptr<SpeakerProcess> speaker_;
    // Tones sent to the speaker, and what it last said it played.
    std::int64_t sent_ = 0;
    std::int64_t reported_ = 0;
    std::int64_t playedBefore_ = 0;
    std::vector<Waiting> waiting_;
    // Where the first waiting tone started: machine time then was the
    // host's time of asking.
    Clock::time_point askedAt_;
    std::int64_t askedMicros_ = 0;
    std::thread worker_;
};

}  // namespace app
