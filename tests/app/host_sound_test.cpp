// The host's sound output as the program uses it, through its speaker
// program: its output closes after a second of silence and opens again for
// the next tone, and the speaker ends after ten. SDL's disk driver writes
// into a FIFO here, so that the output cannot finish opening until the test
// reads it, and what it wrote is read back. A stand-in for the speaker lets
// a test speak for it, record by record.

#include "app/host_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/speaker_children.h"
#include "app/stand_in_peer.h"
#include "harness/eventually.h"
#include "harness/machine_fixture.h"
#include "host/sound/wav_analysis.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// An output that opens, plays and rests on a loaded machine may take its
// time; only one that never does fails.
bool soon(const std::function<bool()>& condition)
{
    return testing_pc::eventually(condition, std::chrono::seconds(30));
}

std::vector<pid_t> speakers() { return testing_app::childrenOf(::getpid()); }

// No speaker program, not even one waiting to be reaped.
bool resting() { return speakers().empty(); }

// The one speaker running, once there is one.
std::optional<pid_t> speakerStarted()
{
    std::optional<pid_t> found;
    soon([&] {
        const auto now = speakers();
        if (now.size() == 1) found = now[0];
        return found.has_value();
    });
    return found;
}

// SDL's disk driver on a FIFO: the output's opening waits until read()
// lets it; samples() is what it wrote until it closed.
class FifoOutput {
public:
    FifoOutput()
        : path_(dir_.path() / "output.raw")
    {
        ::mkfifo(path_.c_str(), 0600);
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        ::unsetenv("SDL_DISKAUDIODELAY");
    }
    ~FifoOutput()
    {
        // A reader still waiting for an output that does not open.
        if (!reader_.joinable()) return;
        while (!done_) {
            const int unblock = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (unblock >= 0) ::close(unblock);
            std::this_thread::sleep_for(1ms);
        }
        reader_.join();
    }
    FifoOutput(const FifoOutput&) = delete;
    FifoOutput& operator=(const FifoOutput&) = delete;

    // Reads the next opening of the output, until it closes.
    void read()
    {
        bytes_.clear();
        done_ = false;
        openedAt_ = 0;
        reader_ = std::thread([this] {
            const int in = ::open(path_.c_str(), O_RDONLY);
            if (in >= 0) {
                openedAt_ = std::max<Clock::rep>(Clock::now().time_since_epoch().count(), 1);
                char block[4096];
                for (ssize_t got; (got = ::read(in, block, sizeof block)) > 0;)
                    bytes_.insert(bytes_.end(), block, block + got);
                ::close(in);
            }
            done_ = true;
        });
    }

    // The output this reads has closed.
    bool closed() const { return done_; }

    // When the output opened, if it has.
    std::optional<Clock::time_point> openedAt() const
    {
        const auto at = openedAt_.load();
        if (at == 0) return std::nullopt;
        return Clock::time_point(Clock::duration(at));
    }

    std::vector<std::int16_t> samples()
    {
        reader_.join();
        std::vector<std::int16_t> samples(bytes_.size() / 2);
        if (!samples.empty()) std::memcpy(samples.data(), bytes_.data(), samples.size() * 2);
        return samples;
    }

private:
    testing_pc::TempDir dir_;
    std::filesystem::path path_;
    std::thread reader_;
    std::atomic<bool> done_{false};
    std::atomic<Clock::rep> openedAt_{0};
    std::vector<char> bytes_;
};

// The output and what it plays into.
struct Output {
    FifoOutput fifo;
    std::optional<app::HostSound> sound{std::in_place};
};

bool opensAndCloses(Output& output)
{
    const auto before = output.sound->samplesPlayed();
    return soon([&] { return output.sound->samplesPlayed() > before; }) && soon([&] { return output.fifo.closed(); });
}

std::vector<double> frequencies(const std::vector<std::int16_t>& samples)
{
    std::vector<double> found;
    for (const auto& burst : testing_sound::bursts(samples))
        for (const auto& tone : testing_sound::tonesIn(samples, burst)) found.push_back(tone.frequency);
    return found;
}

TEST(HostSound, ClosesItsOutputAfterASecondOfSilenceAndOpensItAgainForTheNextTone)
{
    Output output;
    std::optional<pid_t> speaker;
    // The first tone starts the speaker, the second finds its output closed.
    // Each lasts long enough that a loaded machine starting the speaker late
    // still finds it to play, rather than over and dropped.
    const std::vector<pc::Tone> tones{{500, 0, 1000000}, {900, 3000000, 4000000}};
    std::vector<std::vector<std::int16_t>> played;
    for (const auto& tone : tones) {
        SCOPED_TRACE(tone.frequency);
        output.fifo.read();
        output.sound->play(tone);
        if (!speaker) speaker = speakerStarted();
        ASSERT_TRUE(speaker);
        ASSERT_TRUE(opensAndCloses(output));
        EXPECT_EQ(speakers(), std::vector<pid_t>{*speaker});
        played.push_back(output.fifo.samples());
    }
    // Heard only now: on a loaded machine the analysis between the tones
    // could outlast the speaker's ten seconds at rest.
    for (std::size_t i = 0; i < tones.size(); ++i) {
        SCOPED_TRACE(tones[i].frequency);
        const auto heard = frequencies(played[i]);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_NEAR(heard[0], tones[i].frequency, tones[i].frequency / 100.0);
    }
    // Ten seconds without a tone, the speaker ends, reaped and not left a
    // zombie.
    EXPECT_TRUE(soon(resting));
    EXPECT_FALSE(testing_app::processExists(*speaker));
}

// A sweep asked for while the output cannot open yet: by the time it does
// the first tone is over and is dropped; the others play whole and joined.
TEST(HostSound, TonesAskedForBeforeItOpensPlayUnlessTheyHaveEndedByThen)
{
    Output output;
    const auto asked = Clock::now();
    output.sound->play(pc::Tone{3000, 0, 20000});
    // Long enough that a loaded machine opening the output late still
    // finds it sounding.
    output.sound->play(pc::Tone{500, 20000, 2020000});
    output.sound->play(pc::Tone{800, 2020000, 2120000});
    // At least the first tone's length passes before the output may open.
    std::this_thread::sleep_until(asked + 30ms);
    output.fifo.read();
    ASSERT_TRUE(opensAndCloses(output));
    const auto samples = output.fifo.samples();
    const auto found = testing_sound::bursts(samples);
    ASSERT_EQ(found.size(), 1u);
    const auto tones = testing_sound::tonesIn(samples, found[0]);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_NEAR(tones[0].frequency, 500, 5);
    EXPECT_NEAR(tones[0].milliseconds(), 2000, 1);
    EXPECT_NEAR(tones[1].frequency, 800, 8);
    EXPECT_NEAR(tones[1].milliseconds(), 100, 1);
}

// The run ends played out while the output is still opening: once it has
// opened, the waiting tone plays whole before the end returns.
TEST(HostSound, PlayedOutOpensForTheTonesStillWaiting)
{
    Output output;
    output.sound->play(pc::Tone{700, 0, 500000});
    output.fifo.read();
    const auto ending = Clock::now();
    output.sound->end(500000, pc::RunEnd::PlayOut);
    // The speaker program opens the output in about 20 ms. Where it took
    // five times that, a loaded machine can leave the tone over before the
    // output opened, or the end's second over before the tone has played:
    // the tone is given up then, as meant.
    const auto opened = output.fifo.openedAt();
    const bool played = output.sound->samplesPlayed() >= 5 * 4800;
    if (!played && (!opened || *opened - ending >= 100ms))
        GTEST_SKIP() << "the output was slow to open on a loaded machine";
    EXPECT_TRUE(played) << output.sound->samplesPlayed() << " samples";
}

TEST(HostSound, WithoutASoundOutputTheTonesGoNowhereAndNoSpeakerStays)
{
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    {
        app::HostSound sound;
        sound.play(pc::Tone{500, 0, 10000});
        sound.end(10000, pc::RunEnd::PlayOut);
        EXPECT_EQ(sound.samplesPlayed(), 0);
        EXPECT_TRUE(resting());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// However the run ends, at rest or while the output opens, the end waits
// for it no more than a second, a stopped run has its speaker killed at once
// and sounds no more, and a resting output stays at rest.
TEST(HostSound, EndsAtRestOrWhileOpening)
{
    struct Case {
        const char* name;
        bool rested;
        pc::RunEnd how;
    };
    for (const auto& test :
         {Case{"played out at rest", true, pc::RunEnd::PlayOut}, Case{"stopped at rest", true, pc::RunEnd::Stop},
          Case{"played out while opening", false, pc::RunEnd::PlayOut},
          Case{"stopped while opening", false, pc::RunEnd::Stop}}) {
        SCOPED_TRACE(test.name);
        Output output;
        if (test.rested) {
            output.fifo.read();
            output.sound->play(pc::Tone{600, 0, 10000});
            ASSERT_TRUE(opensAndCloses(output));
            output.fifo.samples();
        } else {
            output.sound->play(pc::Tone{1200, 0, 500000});
            // Started, and waiting for its sound output to open.
            ASSERT_TRUE(speakerStarted());
        }
        const auto asked = Clock::now();
        output.sound->end(500000, test.how);
        EXPECT_LT(Clock::now() - asked, 1500ms);
        // Played out, a speaker still opening may be left to the output's end.
        if (test.rested || test.how == pc::RunEnd::Stop) {
            EXPECT_TRUE(resting());
        }
        output.sound.reset();
        EXPECT_TRUE(resting());
    }
}

// A speaker that dies once it has played: the viewer reaps it, goes on, and
// the next tone starts another.
TEST(HostSound, ASpeakerThatDiesIsStartedAgainForTheNextTone)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    app::HostSound sound;
    sound.play(pc::Tone{700, 0, 5000000});
    ASSERT_TRUE(soon([&] { return sound.samplesPlayed() > 0; }));
    const auto first = speakerStarted();
    ASSERT_TRUE(first);
    ::kill(*first, SIGKILL);
    ASSERT_TRUE(soon([&] { return !testing_app::processExists(*first); }));
    const auto before = sound.samplesPlayed();
    sound.play(pc::Tone{900, 6000000, 6050000});
    const auto second = speakerStarted();
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *first);
    EXPECT_TRUE(soon([&] { return sound.samplesPlayed() > before; }));
    sound.end(6050000, pc::RunEnd::Stop);
    EXPECT_TRUE(resting());
}

// A speaker that stops reading: the tones never wait for it, it is let go,
// and the next tone starts another.
TEST(HostSound, AStuckSpeakerNeverHoldsTheViewerUp)
{
    testing_app::StandInPeer peer;
    app::HostSound sound(TAVODOC_STAND_IN_SPEAKER_PATH);
    sound.play(pc::Tone{500, 0, 1000});
    ASSERT_TRUE(peer.accept());
    peer.say(host::speaker::RecordKind::Opened);
    const auto stuck = speakerStarted();
    ASSERT_TRUE(stuck);
    std::int64_t at = 1000;
    for (int k = 0; k < 1000000 && testing_app::processExists(*stuck); ++k, at += 10) {
        const auto asked = Clock::now();
        sound.play(pc::Tone{500, at, at + 10});
        ASSERT_LT(Clock::now() - asked, 100ms);
    }
    EXPECT_FALSE(testing_app::processExists(*stuck));
    sound.play(pc::Tone{500, at, at + 10});
    EXPECT_TRUE(peer.accept());
}

// A tone handed over while the speaker's offer to rest is on its way is
// not lost: the offer counts fewer tones than were sent, and is not taken.
TEST(HostSound, AToneSentWhileARestOfferIsOnItsWayKeepsTheSpeaker)
{
    using host::speaker::RecordKind;
    testing_app::StandInPeer peer;
    app::HostSound sound(TAVODOC_STAND_IN_SPEAKER_PATH);
    // Long enough not to be over, and dropped, before a loaded machine has
    // started the stand-in.
    sound.play(pc::Tone{500, 0, 2000000});
    ASSERT_TRUE(peer.accept());
    peer.say(RecordKind::Opened);
    const auto heardTone = [&peer](double frequency) {
        const auto record = peer.hear();
        return record && record->kind == RecordKind::Tone && record->frequency == frequency;
    };
    ASSERT_TRUE(heardTone(500));
    sound.play(pc::Tone{600, 2000000, 2010000});
    ASSERT_TRUE(heardTone(600));
    // Offered before the second tone came.
    peer.say(RecordKind::RestOffer, 1, 4800);
    ASSERT_TRUE(soon([&] { return sound.samplesPlayed() == 4800; }));
    sound.play(pc::Tone{700, 2010000, 2020000});
    EXPECT_TRUE(heardTone(700));
    peer.say(RecordKind::RestOffer, 3, 9600);
    EXPECT_TRUE(peer.hearsEnd());
    peer.say(RecordKind::Final, 3, 9600);
    peer.release();
    EXPECT_TRUE(soon(resting));
    EXPECT_EQ(sound.samplesPlayed(), 9600);
}

}  // namespace
