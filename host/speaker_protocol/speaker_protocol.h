#pragma once
// What the viewer and its speaker program (tavodoc-speaker) say to each
// other over the socket that is the speaker's standard input and output.
// Every record has the same size and the host's byte order: both ends are
// built together and run on the same machine.
//
// The viewer sends tones. The speaker answers once, Opened or NoOutput (and
// ends); it reports Sounding when the first samples after a tone that found
// its output silent are out, and offers to rest after ten seconds of
// silence. The viewer takes an offer by shutting its end, when it has sent
// no tone beyond the ones the offer counts; otherwise the speaker plays on
// and offers again later. At the end of its input the speaker plays out what
// it has (at most a second), reports Final and ends.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "pc/tone_sink.h"

namespace host::speaker {

// Values no stray bytes are likely to hold.
enum class RecordKind : std::uint32_t {
    Tone = 0x54564f31,
    Opened = 0x54564f32,
    NoOutput = 0x54564f33,
    Sounding = 0x54564f34,
    RestOffer = 0x54564f35,
    Final = 0x54564f36,
};

struct Record {
    RecordKind kind = RecordKind::Tone;
    std::uint32_t zero = 0;
    double frequency = 0;
    // A tone's start and end in machine time (microseconds); in a report,
    // the tones the speaker has received and the samples it has played.
    std::int64_t first = 0;
    std::int64_t second = 0;

    static Record tone(const pc::Tone& tone);
    static Record report(RecordKind kind, std::int64_t tones, std::int64_t samples);
    pc::Tone asTone() const { return pc::Tone{frequency, first, second}; }
    std::int64_t tones() const { return first; }
    std::int64_t samples() const { return second; }
};
static_assert(sizeof(Record) == 32);

// Whole records out of a stream that arrives in pieces of any size.
class RecordReader {
public:
    // The kinds this end takes; anything else, a tone that is no tone (a
    // frequency that is not a positive number, an end before its start) or
    // a report of negative figures, breaks the stream.
    explicit RecordReader(std::initializer_list<RecordKind> accepted);

    // The records the bytes complete, with those before them. Once broken,
    // nothing more: the stream is out of step.
    std::vector<Record> take(std::string_view bytes);
    bool broken() const { return broken_; }
    // Bytes of a record not yet whole; at the end of the stream, a record
    // cut short.
    std::size_t pending() const { return pending_.size(); }

private:
    bool wellFormed(const Record& record) const;

    std::vector<RecordKind> accepted_;
    std::vector<char> pending_;
    bool broken_ = false;
};

}  // namespace host::speaker
