/*
 * Feeds byte streams made of speaker records to the reader and checks which records come out. The
 * reader keeps an unfinished record between calls of take, reports its length as pending, and
 * turns broken for good at the first record it does not accept. A reader is made for certain kinds
 * of record, so what is valid in one direction is garbage in the other.
 */
#include "host/speaker_protocol/speaker_protocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using host::speaker::Record;
using host::speaker::RecordKind;
using host::speaker::RecordReader;

// The stream carries a record as it lies in memory, so its size and the order of its fields are
// part of the protocol.
std::string bytesOf(const Record& record)
{
    std::string bytes(sizeof record, '\0');
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

const pc::Tone kFirst{500, 0, 10989};
const pc::Tone kSecond{700, 10989, 21978};

// The speaker's reader: however the stream is cut into reads, the same
// tones come out of it, in order, and a record not yet whole waits.
TEST(SpeakerProtocol, ToneRecordsComeWholeHoweverTheReadsCutThem)
{
    const auto stream = bytesOf(Record::tone(kFirst)) + bytesOf(Record::tone(kSecond));
    // Single bytes, cuts that drift through the record, a read one byte short of a record, one
    // that brings a whole record and three bytes of the next, and everything at once.
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{5}, sizeof(Record) - 1, sizeof(Record) + 3, stream.size()}) {
        SCOPED_TRACE(piece);
        RecordReader reader{RecordKind::Tone};
        std::vector<pc::Tone> tones;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            // A read may complete no record, one or several. At the end of the stream substr
            // shortens the last piece by itself.
            for (const auto& record : reader.take(std::string_view(stream).substr(at, piece)))
                tones.push_back(record.asTone());
        }
        ASSERT_EQ(tones.size(), 2u);
        EXPECT_EQ(tones[0].frequency, kFirst.frequency);
        EXPECT_EQ(tones[0].startMicros, kFirst.startMicros);
        EXPECT_EQ(tones[1].endMicros, kSecond.endMicros);
        EXPECT_FALSE(reader.broken());
        EXPECT_EQ(reader.pending(), 0u);
    }
}

TEST(SpeakerProtocol, AStreamThatEndsMidRecordLeavesItPending)
{
    RecordReader reader{RecordKind::Tone};
    const auto stream = bytesOf(Record::tone(kFirst)) + bytesOf(Record::tone(kSecond)).substr(0, 11);
    EXPECT_EQ(reader.take(stream).size(), 1u);
    // The 11 bytes are kept and are not an error: a later read could still complete the record.
    EXPECT_EQ(reader.pending(), 11u);
    EXPECT_FALSE(reader.broken());
}

// Whatever is not a record this end takes puts the stream out of step:
// the records before it count, nothing after it does.
TEST(SpeakerProtocol, GarbageBreaksTheStreamAndNothingAfterItIsTaken)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    auto unknown = Record::tone(kFirst);
    // Fields are overwritten after the record is made, to get contents that a plain call of tone
    // or report does not give.
    unknown.kind = static_cast<RecordKind>(0xdeadbeef);
    auto nonzero = Record::tone(kFirst);
    nonzero.zero = 7;
    auto reportWithFrequency = Record::report(RecordKind::Opened, 0, 0);
    reportWithFrequency.frequency = 440;
    struct Case {
        const char* name;
        std::string garbage;
    };
    // Each piece of garbage is exactly one record long, so the good tone after it stays aligned. A
    // reader that merely skipped bad records would return two tones, and the count of one would
    // catch it.
    for (const auto& test : {Case{"unknown kind", bytesOf(unknown)}, Case{"padding not zero", bytesOf(nonzero)},
                             Case{"a report where tones go", bytesOf(Record::report(RecordKind::Final, 1, 2))},
                             Case{"text", std::string(sizeof(Record), 'x')},
                             Case{"no frequency", bytesOf(Record::tone(pc::Tone{nan, 0, 10}))},
                             Case{"a frequency of nothing", bytesOf(Record::tone(pc::Tone{0, 0, 10}))},
                             Case{"an end before its start", bytesOf(Record::tone(pc::Tone{440, 10, 5}))}}) {
        SCOPED_TRACE(test.name);
        RecordReader reader{RecordKind::Tone};
        const auto taken = reader.take(bytesOf(Record::tone(kFirst)) + test.garbage + bytesOf(Record::tone(kSecond)));
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].asTone().frequency, kFirst.frequency);
        EXPECT_TRUE(reader.broken());
        // Broken lasts beyond the call that found the garbage: a whole, valid record in a later
        // read is dropped as well.
        EXPECT_TRUE(reader.take(bytesOf(Record::tone(kSecond))).empty());
    }
    // The viewer's reader: a report with a frequency, or of negative figures.
    for (const auto& garbage : {bytesOf(reportWithFrequency), bytesOf(Record::report(RecordKind::RestOffer, -1, 0)),
                                bytesOf(Record::tone(kFirst))}) {
        // This reader is made for reports, so the valid tone, last in the list, breaks it too.
        RecordReader reader{RecordKind::Opened, RecordKind::RestOffer};
        reader.take(garbage);
        EXPECT_TRUE(reader.broken());
    }
}

}  // namespace
