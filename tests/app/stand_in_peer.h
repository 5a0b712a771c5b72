#pragma once
// The test's side of the stand-in speaker (stand_in_speaker.cpp): it
// listens for each stand-in the viewer starts and then speaks with the
// viewer as the speaker program would, record by record.

#include <chrono>
#include <optional>

#include "harness/machine_fixture.h"
#include "host/speaker_protocol/speaker_protocol.h"

namespace testing_app {

class StandInPeer {
public:
    // Puts $TAVODOC_STAND_IN_SOCKET in the environment the viewer's
    // speakers inherit.
    StandInPeer();
    ~StandInPeer();
    StandInPeer(const StandInPeer&) = delete;
    StandInPeer& operator=(const StandInPeer&) = delete;

    // Takes the next stand-in's socket; false when none came in time.
    bool accept(std::chrono::milliseconds within = std::chrono::seconds(30));
    void say(host::speaker::RecordKind kind, std::int64_t tones = 0, std::int64_t samples = 0);
    // Sends raw bytes, as a broken speaker might.
    void sayBytes(const void* bytes, std::size_t count);
    // The next record from the viewer; nothing at the end of its input (or
    // when none came in time).
    std::optional<host::speaker::Record> hear(std::chrono::milliseconds within = std::chrono::seconds(30));
    // Whether the viewer has shut its end, within the time.
    bool hearsEnd(std::chrono::milliseconds within = std::chrono::seconds(30));
    // Lets the stand-in go: it ends, and the viewer reads the end.
    void release();

private:
    testing_pc::TempDir dir_;
    int listening_ = -1;
    int standIn_ = -1;
    int viewer_ = -1;
    bool ended_ = false;
};

}  // namespace testing_app
