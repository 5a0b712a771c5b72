/*
 * Fills in the protocol's fixed-size records and picks them out of a byte stream again. take()
 * gathers bytes in pending_ until a record is whole, and wellFormed() then decides whether it is
 * handed on. The first record refused sets broken_ for good, though the good ones before it in the
 * same call are still returned.
 */
#include "host/speaker_protocol/speaker_protocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host::speaker {

Record Record::tone(const pc::Tone& tone)
{
    Record record;
    record.kind = RecordKind::Tone;
    record.frequency = tone.frequency;
    record.first = tone.startMicros;
    record.second = tone.endMicros;
    return record;
}

Record Record::report(RecordKind kind, std::int64_t tones, std::int64_t samples)
{
    Record record;
    record.kind = kind;
    record.first = tones;
    record.second = samples;
    return record;
}

RecordReader::RecordReader(std::initializer_list<RecordKind> accepted)
    : accepted_(accepted)
{
}

std::vector<Record> RecordReader::take(std::string_view bytes)
{
    std::vector<Record> records;
    while (!broken_ && !bytes.empty()) {
        // With 20 bytes pending and 50 arriving, 12 complete the first record, 32 make a second
        // and 6 stay pending.
        const auto part = std::min(bytes.size(), sizeof(Record) - pending_.size());
        pending_.insert(pending_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(part));
        bytes.remove_prefix(part);
        if (pending_.size() < sizeof(Record)) break;
        Record record;
        std::memcpy(&record, pending_.data(), sizeof record);
        pending_.clear();
        if (!wellFormed(record)) {
            broken_ = true;
            break;
        }
        records.push_back(record);
    }
    return records;
}

bool RecordReader::wellFormed(const Record& record) const
{
    if (std::find(accepted_.begin(), accepted_.end(), record.kind) == accepted_.end()) return false;
    if (record.zero != 0) return false;
    // isfinite() turns away NaN and infinity; a tone that ends where it starts passes.
    if (record.kind == RecordKind::Tone)
        return std::isfinite(record.frequency) && record.frequency > 0 && record.second >= record.first;
    return record.frequency == 0 && record.first >= 0 && record.second >= 0;
}

}  // namespace host::speaker
