#pragma once
// The reader's side of a whole-viewer run, read from fuzzed bytes: keys,
// mouse motion, clicks, Print-Screen presses and pauses.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "pc/keyboard.h"

namespace fuzz {

struct ReaderEvent {
    enum class Kind { Key, Motion, Click, PrintScreen, Pause };
    Kind kind = Kind::Pause;
    pc::BiosKey key;
    int right = 0, down = 0;
    std::uint16_t buttons = 0;
    // How long a click holds its buttons down: released at the n-th wait
    // after the press, or, when 0, just before the next event is given.
    int holdWaits = 0;
    std::int64_t pauseMicros = 0;

    bool isKey(pc::BiosKey k) const { return kind == Kind::Key && key == k; }
    // Whether the event, wherever it arrives, can only open and close
    // windows and print: no command that moves, repaints or leaves.
    bool keepsTheView() const;
    // Whether it can start a print job.
    bool mayPrint() const;
};

class ReaderEvents {
public:
    explicit ReaderEvents(std::vector<std::uint8_t> bytes)
        : bytes_(std::move(bytes))
    {
    }
    std::optional<ReaderEvent> next();

private:
    std::uint8_t byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }

    std::vector<std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

}  // namespace fuzz
