#pragma once
// The speaker on the page's sound output: the same square wave as every
// sound output, written ahead and handed to the page in pieces placed at
// their sample of the output's clock. A tone that follows the one before
// without a gap stays joined to it with its phase; a tone after a pause
// keeps its pause where that is where machine time puts it, give or take
// the clocks' drift, and never starts before what the output plays now. The last samples of the last tone wait for a follower
// until their moment comes. With the sound off, or not yet allowed by the
// browser, the tones go nowhere.

#include <cstdint>
#include <functional>
#include <vector>

#include "host/sound/square_wave.h"
#include "host/web/page.h"
#include "pc/tone_sink.h"

namespace host::web {

class PageSpeaker : public pc::ToneSink {
public:
    // Tones start this far ahead of what the output plays, so their pieces
    // reach it in time.
    static constexpr std::int64_t kLeadSamples = sound::kSampleRate / 50;
    // How far the two clocks may drift apart before a tone is placed by
    // machine time instead of after the tone before.
    static constexpr std::int64_t kMostDrift = sound::kSampleRate / 100;

    // `machineNow` is the machine's time, for placing a tone after a pause.
    PageSpeaker(Page& page, std::function<std::int64_t()> machineNow)
        : page_(page),
          machineNow_(std::move(machineNow))
    {
    }

    void play(const pc::Tone& tone) override;
    // Played out, the last tone's ramp goes to the page at once; stopped,
    // nothing more does.
    void end(std::int64_t micros, pc::RunEnd how) override;
    // Hands over what waited for a follower once machine time `now`
    // reaches its moment.
    void catchUp(std::int64_t now);
    // When catchUp has something to do, in machine time; kNoDeadline when
    // nothing waits.
    std::int64_t nextDue() const;

private:
    // Writes the wave up to sample `end` and hands it to the page.
    void render(std::int64_t end);

    Page& page_;
    std::function<std::int64_t()> machineNow_;
    sound::SquareWave wave_;
    bool placedAny_ = false;
    pc::Tone last_;
    std::int64_t lastEnd_ = 0;
    bool tailWaits_ = false;
    std::vector<std::int16_t> samples_;
};

}  // namespace host::web
