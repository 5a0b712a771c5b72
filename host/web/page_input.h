#pragma once
// What the reader does on the page, gathered as the browser reports it and
// handed to the PC when the display takes input: keys in the order typed,
// mouse buttons as they change, and motion and the wheel in mickeys at a
// PC mouse's report rate. Motion is measured against the picture's box, so
// it moves the PC's mouse as far whatever the page's size.

#include <cstdint>
#include <deque>
#include <variant>

#include "host/web/dom_keys.h"
#include "pc/keyboard.h"

namespace pc {
class Machine;
}

namespace host::web {

class PageInput {
public:
    // A PC mouse reports 40 times a second.
    static constexpr std::int64_t kReportMicros = 25000;

    // Translates a key and queues what the PC gets of it.
    DomKeyOutcome keyDown(const DomKey& key);
    // Motion by (x, y) pixels in a picture box of the given size, which
    // shows `rows` rows of text.
    void mouseMoved(double x, double y, double boxWidth, double boxHeight, int rows);
    // The buttons held: the PC mouse's left, right and middle bits.
    void buttons(std::uint16_t mask);
    // Wheel steps, away from the reader positive: a row up each.
    void wheel(int steps);

    // Hands over what has come; true when anything reached the machine.
    bool deliver(pc::Machine& machine, std::int64_t now);
    // When gathered motion may next be reported, or kNoDeadline.
    std::int64_t nextReport() const;
    // Anything waits to be handed over now.
    bool waiting(std::int64_t now) const;

private:
    struct PrintScreen {};
    struct Buttons {
        std::uint16_t mask = 0;
    };
    using Event = std::variant<pc::BiosKey, PrintScreen, Buttons>;

    bool motionPending() const;

    std::deque<Event> events_;
    double motionX_ = 0, motionY_ = 0;
    std::int64_t nextReport_ = 0;
};

}  // namespace host::web
