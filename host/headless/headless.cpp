/*
 * Plays scripted input to the machine against a clock that moves only when told to. Each poll or
 * idle hands over what is due from the front of the script; idle also presents the frame and, with
 * nothing due, calls the hook, halts or moves the clock on.
 */
#include "host/headless/headless.h"

#include <algorithm>

#include "pc/machine.h"

namespace host {

void deliver(pc::Machine& machine, const Input& input)
{
    struct Visitor {
        pc::Machine& m;
        void operator()(const KeyPress& k) const { m.keyPressed(k.key); }
        void operator()(const MouseMove& mv) const { m.mouseMoved(mv.right, mv.down); }
        void operator()(const MouseButtons& b) const { m.mouseButtons(b.mask); }
        void operator()(const PrintScreenPress&) const { m.printScreenPressed(); }
    };
    std::visit(Visitor{machine}, input);
}

void HeadlessDisplay::at(std::int64_t micros, Input input) { script_.push_back({micros, nullptr, input}); }

void HeadlessDisplay::when(Condition condition, Input input) { script_.push_back({0, std::move(condition), input}); }

// The clock never runs backwards; an earlier time is ignored.
void HeadlessDisplay::advanceTo(std::int64_t micros) { now_ = std::max(now_, micros); }

bool HeadlessDisplay::deliverDue(pc::Machine& machine)
{
    bool delivered = false;
    while (!script_.empty()) {
        const auto& front = script_.front();
        // An entry that is not due holds back those behind it, which keeps the scripted order.
        if (front.at > now_ || (front.condition && !front.condition(machine))) break;
        // Copied, because `front` refers into the queue and dies with pop_front.
        const Input input = front.input;
        script_.pop_front();
        deliver(machine, input);
        delivered = true;
        lastDelivery_ = now_;
    }
    return delivered;
}

void HeadlessDisplay::poll(pc::Machine& machine) { deliverDue(machine); }

void HeadlessDisplay::present(pc::Machine& machine)
{
    if (frame_.update(machine.video()).any()) ++changedFrames_;
}

void HeadlessDisplay::idle(pc::Machine& machine, std::int64_t until)
{
    // Virtual time costs nothing: a wait without a deadline still moves on
    // tick by tick, so scripts and quiet periods keep their meaning.
    if (until == pc::kNoDeadline) until = machine.clock().nextTickAfter(now_);
    present(machine);
    // Returns without moving the clock, so the program sees the input at once.
    if (deliverDue(machine)) return;
    if (hook_) {
        hook_(machine, until);
        return;
    }
    // A condition may never come true, so an entry waiting on one does not hold off the halt.
    const bool timedInputAhead = (!script_.empty() && !script_.front().condition) || machine.keysOnTheWay();
    if (!timedInputAhead && now_ - lastDelivery_ >= allowance_) throw MachineHalted();
    advanceTo(until);
}

}  // namespace host
