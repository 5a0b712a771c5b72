// tavodoc-speaker: the viewer's speaker on the host's sound output, in a
// process of its own that the viewer starts at a tone. After a second of
// silence it closes the output and waits, blocked, for the next tone, which
// opens the output again in a millisecond or two where starting a speaker
// anew, SDL's libraries and all, takes ten or more. Ten seconds of silence
// and it offers the viewer to end. Its standard input and output are one
// socket to the viewer (or any stream: pipes and files do as well); they
// speak in host/speaker_protocol's records.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>
#include <poll.h>
#include <unistd.h>

#include "host/host_audio/host_audio.h"
#include "host/sound/square_wave.h"
#include "host/speaker_protocol/speaker_protocol.h"

namespace {

using host::speaker::Record;
using host::speaker::RecordKind;

using Clock = std::chrono::steady_clock;

// Silence after which the output closes, and the time closed after which
// the speaker offers to rest.
constexpr std::int64_t kCloseSamples = host::sound::kSampleRate;
constexpr auto kClosedBeforeRest = std::chrono::seconds(9);
// How often, at most, the output is looked at for silence, and for its
// first samples after a tone.
constexpr int kLeastLookMs = 10;
constexpr int kSoundingLookMs = 1;

class Speaker {
public:
    explicit Speaker(host::sound::HostAudio& audio)
        : audio_(audio)
    {
    }

    // Plays the tones that come until the input ends or breaks.
    void run()
    {
        say(RecordKind::Opened);
        while (listen()) {
            if (soundingAfter_ && audio_.samplesPlayed() > *soundingAfter_) {
                say(RecordKind::Sounding);
                soundingAfter_.reset();
            }
            if (!closedAt_ && audio_.silence() >= kCloseSamples) {
                audio_.close();
                closedAt_ = Clock::now();
            }
            if (!offered_ && closedAt_ && Clock::now() - *closedAt_ >= kClosedBeforeRest) {
                say(RecordKind::RestOffer);
                offered_ = true;
            }
        }
        audio_.end(0, pc::RunEnd::PlayOut);
        say(RecordKind::Final);
    }

    void say(RecordKind kind) const
    {
        const auto record = Record::report(kind, tones_, audio_.samplesPlayed());
        // A viewer that has gone is no matter: its end is read as such.
        [[maybe_unused]] auto written = ::write(STDOUT_FILENO, &record, sizeof record);
    }

private:
    // Waits for tones until the next look at the output; false at the end.
    bool listen()
    {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&input, 1, timeout());
        if (ready < 0) return errno == EINTR;
        if (ready == 0) return true;
        char bytes[4096];
        const auto got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got < 0) return errno == EINTR || errno == EAGAIN;
        if (got == 0) return false;
        for (const auto& record : reader_.take({bytes, static_cast<std::size_t>(got)})) play(record.asTone());
        return !reader_.broken();
    }

    void play(const pc::Tone& tone)
    {
        if (!soundingAfter_ && (tones_ == 0 || audio_.silence() >= 0)) soundingAfter_ = audio_.samplesPlayed();
        audio_.play(tone);
        ++tones_;
        closedAt_.reset();
        offered_ = false;
    }

    int timeout() const
    {
        if (soundingAfter_) return kSoundingLookMs;
        if (offered_) return -1;
        if (closedAt_) {
            const auto left = kClosedBeforeRest - (Clock::now() - *closedAt_);
            return static_cast<int>(
                std::max<std::int64_t>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), 0));
        }
        const auto rest = (kCloseSamples - audio_.silence()) * 1000 / host::sound::kSampleRate;
        return static_cast<int>(std::clamp<std::int64_t>(rest, kLeastLookMs, 1000));
    }

    host::sound::HostAudio& audio_;
    host::speaker::RecordReader reader_{RecordKind::Tone};
    std::int64_t tones_ = 0;
    // The samples played when a tone found the output silent, until more
    // have been.
    std::optional<std::int64_t> soundingAfter_;
    // When the output closed, while it is.
    std::optional<Clock::time_point> closedAt_;
    bool offered_ = false;
};

}  // namespace

int main()
{
    // A viewer gone shows as the end of the input, not as a signal.
    std::signal(SIGPIPE, SIG_IGN);
    host::sound::HostAudio audio;
    Speaker speaker(audio);
    if (!audio.playing()) {
        speaker.say(RecordKind::NoOutput);
        return 0;
    }
    speaker.run();
    return 0;
}
