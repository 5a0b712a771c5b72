#include "host/web/page_speaker.h"

#include <algorithm>
#include <cstdlib>

#include "pc/console.h"

namespace host::web {

namespace {
// A tone's ramp out is written only once its follower is known.
constexpr std::int64_t kTail = sound::kRampSamples + 1;
}  // namespace

void PageSpeaker::play(const pc::Tone& tone)
{
    if (!page_.soundOn()) {
        placedAny_ = false;
        tailWaits_ = false;
        wave_ = sound::SquareWave();
        return;
    }
    const auto earliest = page_.soundSample() + kLeadSamples;
    const auto length = sound::sampleAt(tone.endMicros) - sound::sampleAt(tone.startMicros);
    // Where machine time puts the tone, as the output plays now.
    const auto ahead = sound::sampleAt(std::max<std::int64_t>(tone.startMicros - machineNow_(), 0));
    std::int64_t start = earliest + ahead;
    if (placedAny_) {
        const auto pause = sound::sampleAt(tone.startMicros) - sound::sampleAt(last_.endMicros);
        const auto afterPause = lastEnd_ + std::max<std::int64_t>(pause, 0);
        if (pause <= 0)
            start = std::max(lastEnd_, earliest);
        else if (std::abs(afterPause - start) <= kMostDrift)
            start = std::max(afterPause, earliest);
        // Machine time may put a late tone where the output still plays the
        // one before (a starved page, an output at rest): never inside it.
        start = std::max(start, lastEnd_);
    }
    if (tailWaits_ && start != lastEnd_) render(lastEnd_);
    wave_.add(sound::PlacedTone{tone.frequency, start, start + length});
    placedAny_ = true;
    last_ = tone;
    lastEnd_ = start + length;
    tailWaits_ = true;
    render(lastEnd_ - kTail);
}

void PageSpeaker::end(std::int64_t, pc::RunEnd how)
{
    if (how == pc::RunEnd::PlayOut && tailWaits_) render(lastEnd_);
    tailWaits_ = false;
}

void PageSpeaker::catchUp(std::int64_t now)
{
    if (tailWaits_ && now >= nextDue()) render(lastEnd_);
}

std::int64_t PageSpeaker::nextDue() const
{
    // The output runs kLeadSamples behind: the tail is written that much
    // ahead of its moment.
    return tailWaits_ ? last_.endMicros - 1000 : pc::kNoDeadline;
}

void PageSpeaker::render(std::int64_t end)
{
    wave_.skipSilence(end);
    const auto from = wave_.position();
    if (end > from) {
        samples_.resize(static_cast<std::size_t>(end - from));
        wave_.render(samples_.data(), samples_.size());
        page_.playSamples(samples_.data(), samples_.size(), from);
    }
    if (end >= lastEnd_) {
        // All written, the last ramp out too: the next tone starts from
        // silence in a wave of its own, wherever it is placed.
        tailWaits_ = false;
        wave_ = sound::SquareWave();
    }
}

}  // namespace host::web
