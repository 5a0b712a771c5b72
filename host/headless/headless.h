#pragma once
// The headless display: a virtual clock that moves only while the program
// waits, and scripted input (keys, mouse motion and buttons, Print-Screen
// presses), each delivered when its time has come and its condition holds.
// What the program shows is presented into a frame whenever it waits.

#include <cstdint>
#include <deque>
#include <functional>
#include <variant>

#include "host/frame/frame.h"
#include "host/loop/lifecycle.h"
#include "pc/console.h"
#include "pc/keyboard.h"

namespace host {

struct KeyPress {
    pc::BiosKey key;
};
struct MouseMove {
    int right = 0;
    int down = 0;
};
struct MouseButtons {
    std::uint16_t mask = 0;
};
struct PrintScreenPress {};

using Input = std::variant<KeyPress, MouseMove, MouseButtons, PrintScreenPress>;

class HeadlessDisplay : public pc::Console {
public:
    using Condition = std::function<bool(pc::Machine&)>;
    // Takes over when the program waits and no scripted input is due; it
    // may script more input or advance the clock, or halt the machine.
    using IdleHook = std::function<void(pc::Machine&, std::int64_t until)>;

    // Input at a machine time; delivered in the order scripted.
    void at(std::int64_t micros, Input input);
    // Input as soon as the program looks.
    void next(Input input) { at(0, input); }
    // Input once the condition holds at a check point or wait.
    void when(Condition condition, Input input);
    bool scriptDone() const { return script_.empty(); }

    // How long the program may go on waiting once nothing more is scripted,
    // before the machine halts. 0: it halts at its first such wait.
    void setIdleAllowance(std::int64_t micros) { allowance_ = micros; }
    void setIdleHook(IdleHook hook) { hook_ = std::move(hook); }

    std::int64_t now() override { return now_; }
    void advanceTo(std::int64_t micros);

    void poll(pc::Machine& machine) override;
    void idle(pc::Machine& machine, std::int64_t until) override;

    // The screen as last presented, and how many presented frames changed it.
    const Frame& frame() const { return frame_; }
    std::uint64_t changedFrames() const { return changedFrames_; }

private:
    struct Scripted {
        std::int64_t at = 0;
        Condition condition;
        Input input;
    };
    bool deliverDue(pc::Machine& machine);

    void present(pc::Machine& machine);

    std::deque<Scripted> script_;
    Frame frame_;
    std::uint64_t changedFrames_ = 0;
    std::int64_t now_ = 0;
    std::int64_t lastDelivery_ = 0;
    std::int64_t allowance_ = 0;
    IdleHook hook_;
};

// Delivers one input to the machine, as a display does.
void deliver(pc::Machine& machine, const Input& input);

}  // namespace host
