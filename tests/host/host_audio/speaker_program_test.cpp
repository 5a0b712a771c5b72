// The speaker program as the viewer starts it, fed by hand: it plays the
// whole tone records that come, however they are cut, and ends at the end of
// its input or at garbage, reporting what it played. SDL's disk driver
// writes what it plays to a file.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "app/module_loader.h"
#include "app/speaker_process.h"
#include "harness/machine_fixture.h"
#include "host/sound/wav_analysis.h"
#include "host/speaker_protocol/speaker_protocol.h"

namespace {

using host::speaker::Record;
using host::speaker::RecordKind;

std::string bytesOf(const Record& record)
{
    std::string bytes(sizeof record, '\0');
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

// Everything the speaker said until it ended its output.
std::vector<Record> heardUntilItEnds(int socket)
{
    host::speaker::RecordReader reader{RecordKind::Opened, RecordKind::NoOutput, RecordKind::Sounding,
                                       RecordKind::RestOffer, RecordKind::Final};
    std::vector<Record> heard;
    pollfd ready{socket, POLLIN, 0};
    char bytes[256];
    while (::poll(&ready, 1, 30000) == 1) {
        const auto got = ::read(socket, bytes, sizeof bytes);
        if (got <= 0) break;
        for (const auto& record : reader.take({bytes, static_cast<std::size_t>(got)})) heard.push_back(record);
    }
    EXPECT_FALSE(reader.broken());
    return heard;
}

TEST(SpeakerProgram, PlaysTheWholeTonesThatComeAndEndsAtTheEndOfItsInputOrAtGarbage)
{
    const pc::Tone tone{600, 0, 100000};
    auto garbage = Record::tone(tone);
    garbage.kind = static_cast<RecordKind>(0x12345678);
    struct Case {
        const char* name;
        std::string input;
        // Sent a byte at a time, so that the speaker reads records in pieces.
        bool byteByByte;
        // The input stays open: the speaker has to end by itself.
        bool staysOpen;
    };
    for (const auto& test :
         {Case{"a tone in pieces", bytesOf(Record::tone(tone)), true, false},
          Case{"the input ends mid-record", bytesOf(Record::tone(tone)) + bytesOf(Record::tone(tone)).substr(0, 20),
               false, false},
          Case{"garbage after the tone", bytesOf(Record::tone(tone)) + bytesOf(garbage), false, true}}) {
        SCOPED_TRACE(test.name);
        testing_pc::TempDir dir;
        const auto raw = dir.path() / "output.raw";
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        ::unsetenv("SDL_DISKAUDIODELAY");
        app::SpeakerProcess speaker(app::helperPath("speaker"));
        ASSERT_TRUE(speaker.running());
        if (test.byteByByte) {
            for (const char byte : test.input) ASSERT_EQ(::send(speaker.socket(), &byte, 1, MSG_NOSIGNAL), 1);
        } else {
            ASSERT_EQ(::send(speaker.socket(), test.input.data(), test.input.size(), MSG_NOSIGNAL),
                      static_cast<ssize_t>(test.input.size()));
        }
        if (!test.staysOpen) speaker.shutDown();
        const auto heard = heardUntilItEnds(speaker.socket());
        speaker.reap();
        ASSERT_GE(heard.size(), 2u);
        EXPECT_EQ(heard.front().kind, RecordKind::Opened);
        EXPECT_EQ(heard.back().kind, RecordKind::Final);
        EXPECT_EQ(heard.back().tones(), 1);
        EXPECT_GE(heard.back().samples(), 4800);
        const auto samples = testing_sound::rawSamples(raw);
        const auto found = testing_sound::bursts(samples);
        ASSERT_EQ(found.size(), 1u);
        const auto tones = testing_sound::tonesIn(samples, found[0]);
        ASSERT_EQ(tones.size(), 1u);
        EXPECT_NEAR(tones[0].frequency, 600, 6);
        EXPECT_NEAR(tones[0].milliseconds(), 100, 1);
    }
}

TEST(SpeakerProgram, WithoutASoundOutputSaysSoAndEnds)
{
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    app::SpeakerProcess speaker(app::helperPath("speaker"));
    ASSERT_TRUE(speaker.running());
    const auto heard = heardUntilItEnds(speaker.socket());
    speaker.reap();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, RecordKind::NoOutput);
}

}  // namespace
