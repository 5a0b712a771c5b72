/*
 * Checks how long the machine lets its display sleep when a program goes idle. Each case runs a
 * small program on a Runtime, then calls idle() and looks at the deadline that reached the
 * display. A program that used the timer, the retrace port or the speaker must be woken at the
 * next clock tick; one that used just the keyboard, the mouse or the screen gets pc::kNoDeadline.
 * The order matters: the idle() before the program uses up what start-up left behind, so that the
 * second deadline depends on the program alone.
 */
#include <vector>

#include <gtest/gtest.h>

#include "pc/machine.h"
#include "pc/runtime.h"

namespace {

// A display that notes the deadline of every wait; its clock stands still.
class DeadlineDisplay : public pc::Console {
public:
    // The fixed time lets the test compare the deadline for equality with nextTickAfter(1000).
    std::int64_t now() override { return 1000; }
    void poll(pc::Machine&) override {}
    void idle(pc::Machine&, std::int64_t until) override { deadlines.push_back(until); }
    std::vector<std::int64_t> deadlines;
};

struct Step {
    const char* name;
    void (*program)(pc::Runtime&);
    bool wakesAtTheTick;
};

void PrintTo(const Step& s, std::ostream* os) { *os << s.name; }

class WaitDeadline : public ::testing::TestWithParam<Step> {};

TEST_P(WaitDeadline, OnlyAProgramThatLookedAtTheClockIsWokenByIt)
{
    DeadlineDisplay display;
    pc::Machine machine(pc::MachineConfig{}, display);
    pc::Runtime runtime(machine);
    runtime.idle();  // whatever start-up did
    GetParam().program(runtime);
    runtime.idle();
    // One entry for each idle() call. A program that waited by itself would add a third, and
    // back() might then be the wrong wait.
    ASSERT_EQ(display.deadlines.size(), 2u);
    const auto expected = GetParam().wakesAtTheTick ? machine.clock().nextTickAfter(1000) : pc::kNoDeadline;
    EXPECT_EQ(display.deadlines.back(), expected);
}

INSTANTIATE_TEST_SUITE_P(Passes, WaitDeadline,
                         ::testing::Values(Step{"KeyboardAndMouse",
                                                [](pc::Runtime& rt) {
                                                    rt.inkey();
                                                    pc::Registers regs;
                                                    regs[pc::Reg::Ax] = 0x0B;
                                                    rt.interrupt(0x33, regs);
                                                },
                                                false},
                                           Step{"Drawing", [](pc::Runtime& rt) { rt.print("Regel 1"); }, false},
                                           Step{"Timer", [](pc::Runtime& rt) { rt.timer(); }, true},
                                           Step{"RetracePort", [](pc::Runtime& rt) { rt.inp(0x3DA); }, true},
                                           Step{"Sound", [](pc::Runtime& rt) { rt.sound(440, 1); }, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
