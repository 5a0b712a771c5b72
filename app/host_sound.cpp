/*
 * Passes tones from the PC's thread to a speaker process that a worker thread starts, listens to
 * and reaps. play sends straight to an open speaker and otherwise queues the tone; run starts a
 * speaker for the queue, talk reads its records until it has ended, and hear acts on each. The
 * state, queue and counters are shared under lock_, which the worker lets go while it starts,
 * polls or reaps. A resting worker is woken by wake_, a polling one by the pipe.
 */
#include "app/host_sound.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "host/posix/host_threads.h"

namespace app {

using host::speaker::Record;
using host::speaker::RecordKind;

HostSound::HostSound(std::filesystem::path speaker)
    : program_(std::move(speaker))
{
    // Non-blocking at both ends: a full pipe cannot hold up poke, and drainPokes stops once the
    // pipe is empty.
    if (::pipe2(pokes_, O_CLOEXEC | O_NONBLOCK) != 0) pokes_[0] = pokes_[1] = -1;
}

HostSound::~HostSound()
{
    {
        const std::scoped_lock held(lock_);
        stopping_ = true;
        // The worker may be in poll or waiting on wake_, so both are woken. The pipe is closed
        // only after the join, as the worker still reads it.
        poke();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (const int end : pokes_)
        if (end >= 0) ::close(end);
}

void HostSound::play(const pc::Tone& tone)
{
    const std::scoped_lock held(lock_);
    if (state_ == State::Missing || ended_) return;
    if (state_ == State::Open) {
        if (send(tone)) return;
        // Gone or stuck: the worker lets it go, and the tone waits for the
        // next speaker.
        state_ = State::Leaving;
        // Makes talk kill this speaker; the tone then joins the queue below.
        stuck_ = true;
        poke();
    }
    wait(tone);
    if (!worker_.joinable()) worker_ = host::startHostThread([this] { run(); });
    wake_.notify_one();
}

void HostSound::end(std::int64_t, pc::RunEnd how)
{
    std::unique_lock held(lock_);
    ended_ = true;
    // One deadline for both waits, so together they take a second at most.
    const auto giveUp = Clock::now() + std::chrono::seconds(1);
    if (how == pc::RunEnd::Stop) {
        waiting_.clear();
        silenceNow_ = true;
    } else {
        changed_.wait_until(held, giveUp, [this] { return waiting_.empty() || state_ == State::Missing; });
        // Set only after the wait for the queue, so that the speaker's input is not shut before
        // the queued tones are sent.
        playOutNow_ = true;
    }
    poke();
    // While a process is being made speaker_ is still null, so the Starting state has to be
    // checked too.
    changed_.wait_until(held, giveUp, [this] { return !speaker_ && state_ != State::Starting; });
}

std::int64_t HostSound::samplesPlayed() const
{
    const std::scoped_lock held(lock_);
    return playedBefore_ + reported_;
}

void HostSound::run()
{
    std::unique_lock held(lock_);
    while (true) {
        wake_.wait(held, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        state_ = State::Starting;
        sent_ = 0;
        stuck_ = false;
        // Unlocked, so that play can queue tones while the process starts.
        held.unlock();
        auto speaker = std::make_unique<SpeakerProcess>(program_);
        held.lock();
        const bool started = speaker->running();
        speaker_ = std::move(speaker);
        const bool again = started && talk(held);
        // Keeps play from sending to the speaker while it is reaped without the lock.
        state_ = State::Leaving;
        held.unlock();
        speaker_->reap();
        held.lock();
        // The ended speaker's count moves into the total and is zeroed under one lock, so
        // samplesPlayed does not count it twice.
        playedBefore_ += reported_;
        reported_ = 0;
        speaker_.reset();
        if (!again) {
            state_ = State::Missing;
            waiting_.clear();
            changed_.notify_all();
            return;
        }
        state_ = State::Closed;
        changed_.notify_all();
    }
}

// Listens to the speaker until it has ended; false where it could not
// play (no sound output, or gone before it had played anything).
bool HostSound::talk(std::unique_lock<std::mutex>& held)
{
    Talk talk;
    while (true) {
        if ((stopping_ || silenceNow_ || stuck_ || talk.reader.broken()) && !talk.letGo) {
            speaker_->kill();
            talk.letGo = true;
            state_ = State::Leaving;
        }
        if (playOutNow_ && state_ == State::Open) shutDown(talk);
        // poll skips a negative descriptor. A socket at its end would stay ready and make this
        // loop spin.
        pollfd ready[] = {{talk.heardEnd ? -1 : speaker_->socket(), POLLIN, 0},
                          {speaker_->endedFd(), POLLIN, 0},
                          {pokes_[0], POLLIN, 0}};
        held.unlock();
        ::poll(ready, 3, -1);
        drainPokes();
        // What it said before it ended is still read.
        const bool ended = ready[1].revents != 0;
        char bytes[512];
        ssize_t got = -1;
        int error = EAGAIN;
        if (ready[0].revents != 0 || (ended && !talk.heardEnd)) {
            got = ::recv(speaker_->socket(), bytes, sizeof bytes, MSG_DONTWAIT);
            error = errno;
        }
        held.lock();
        if (got == 0 || (got < 0 && error != EAGAIN && error != EINTR)) talk.heardEnd = true;
        if (got > 0)
            for (const auto& record : talk.reader.take({bytes, static_cast<std::size_t>(got)})) hear(record, talk);
        // An ended process is left only once a read brings nothing more, so its last records are
        // heard.
        if (ended && got <= 0) break;
    }
    if (talk.noOutput || !talk.opened) return false;
    // True lets run start another speaker for later tones; false gives up sound for the rest of
    // the run.
    return talk.shut || talk.letGo || talk.played;
}

void HostSound::hear(const Record& record, Talk& talk)
{
    switch (record.kind) {
    case RecordKind::Opened:
        if (state_ != State::Starting) return;
        talk.opened = true;
        state_ = State::Open;
        handOverWaiting();
        changed_.notify_all();
        return;
    case RecordKind::NoOutput: talk.noOutput = true; return;
    // With 5 tones sent, an offer that counts 4 is passed over, as the fifth is still on its way.
    // Its sample count is taken either way.
    case RecordKind::RestOffer:
        // Taken only when no tone was sent after the ones it counts.
        if (state_ == State::Open && record.tones() == sent_) shutDown(talk);
        [[fallthrough]];
    case RecordKind::Sounding:
    case RecordKind::Final:
        // Assigned, not added: each record carries this speaker's total so far.
        reported_ = record.samples();
        talk.played = true;
        return;
    case RecordKind::Tone: return;
    }
}

// The speaker reads the end of its input: it plays out what it has and ends.
void HostSound::shutDown(Talk& talk)
{
    if (talk.shut) return;
    speaker_->shutDown();
    talk.shut = true;
    // From here play queues its tones for the next speaker.
    state_ = State::Leaving;
}

void HostSound::wait(const pc::Tone& tone)
{
    if (waiting_.empty()) {
        askedAt_ = Clock::now();
        askedMicros_ = tone.startMicros;
    }
    // If the first tone starts at 1000000 and is asked for at host time T, one that ends at
    // 1250000 gets T plus 250 ms. Later tones use the same origin, which keeps their spacing.
    waiting_.push_back(Waiting{tone, askedAt_ + std::chrono::microseconds(tone.endMicros - askedMicros_)});
}

bool HostSound::send(const pc::Tone& tone)
{
    if (!speaker_->send(Record::tone(tone))) return false;
    ++sent_;
    return true;
}

// The tones that would have ended by now are dropped; the rest play from
// now on, joined as they were.
void HostSound::handOverWaiting()
{
    const auto now = Clock::now();
    for (const auto& waiting : waiting_) {
        if (waiting.ends > now && !send(waiting.tone)) {
            stuck_ = true;
            break;
        }
    }
    waiting_.clear();
}

void HostSound::poke() const
{
    const char byte = 1;
    // A failed write on a full pipe loses nothing, since the unread bytes already wake the worker.
    [[maybe_unused]] auto written = ::write(pokes_[1], &byte, 1);
}

void HostSound::drainPokes() const
{
    char bytes[64];
    while (::read(pokes_[0], bytes, sizeof bytes) > 0) {}
}

}  // namespace app
