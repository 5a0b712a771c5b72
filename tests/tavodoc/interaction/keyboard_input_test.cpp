#include "tavodoc/interaction/keyboard_input.h"

#include <gtest/gtest.h>

#include "harness/context_fixture.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::kSecond;
using testing_pc::TestPc;
namespace keys = pc::keys;

struct Input : testing_pc::ContextTest {
    void SetUp() override
    {
        ctx.MUISJA = kepdorv::YES;
        t.display.setIdleAllowance(30 * kSecond);
    }
    tavodoc::Integer next() { return tavodoc::INGEDRUKTETOETS(ctx); }
    void at(double seconds, host::Input input) { t.display.at(static_cast<std::int64_t>(seconds * kSecond), input); }
};

TEST_F(Input, KeysAsCharacterCodesOrMinusTheScanCode)
{
    for (auto key : {keys::character('z'), keys::Esc, keys::Enter, keys::PgDn, keys::alt('x'), keys::F1}) {
        t.machine.keyPressed(key);
    }
    EXPECT_EQ(next(), 'z');
    EXPECT_EQ(ctx.LASTKEY, "z");
    EXPECT_EQ(next(), 27);
    EXPECT_EQ(next(), 13);
    EXPECT_EQ(next(), -81);
    EXPECT_EQ(next(), -45);
    EXPECT_EQ(next(), -59);
    EXPECT_EQ(ctx.LASTKEY, std::string("\0\x3B", 2));
}

TEST_F(Input, WaitsWithoutInput)
{
    TestPc idle;
    tavodoc::Context quiet(idle.runtime);
    quiet.MUISJA = kepdorv::YES;
    idle.display.setIdleAllowance(5 * kSecond);
    EXPECT_THROW(tavodoc::INGEDRUKTETOETS(quiet), host::MachineHalted);
}

struct MotionCase {
    int right, down;
    tavodoc::Integer code;
};

void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.right << " right, " << c.down << " down"; }

class MouseSteps : public Input, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MouseSteps, SixMickeysOrMoreMakeAnArrow)
{
    t.machine.mouseMoved(GetParam().right, GetParam().down);
    at(1, host::KeyPress{keys::character('k')});
    EXPECT_EQ(next(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Motions, MouseSteps,
                         ::testing::Values(MotionCase{0, 6, -80}, MotionCase{0, -6, -72}, MotionCase{6, 0, -77},
                                           MotionCase{-6, 0, -75}, MotionCase{5, 5, 'k'}, MotionCase{0, 5, 'k'},
                                           MotionCase{-5, 0, 'k'}, MotionCase{10, 10, 'k'}, MotionCase{10, -12, -72},
                                           MotionCase{5, 7, -80}, MotionCase{-20, 9, -75}));

TEST_F(Input, MouseStepWinsOverAKeyInTheSamePass)
{
    t.machine.keyPressed(keys::character('a'));
    t.machine.mouseMoved(0, 16);
    EXPECT_EQ(next(), -80);
    at(1, host::KeyPress{keys::character('b')});
    EXPECT_EQ(next(), 'b');
}

TEST_F(Input, SteadyMotionGetsEveryOtherStepThrough)
{
    for (int i = 1; i <= 3; ++i) at(i, host::MouseMove{0, 16});
    EXPECT_EQ(next(), -80);
    EXPECT_EQ(next(), -80);
    EXPECT_GE(t.seconds(), 3.0);
    EXPECT_EQ(ctx.LASTKEY, std::string("\0P", 2));
}

TEST_F(Input, ArrowThenTheSameMouseStepIsSwallowedOnce)
{
    t.machine.keyPressed(keys::Down);
    EXPECT_EQ(next(), -80);
    at(1, host::MouseMove{0, 16});
    at(2, host::KeyPress{keys::character('q')});
    EXPECT_EQ(next(), 'q');
    EXPECT_TRUE(ctx.LASTKEY == "q");
}

TEST_F(Input, MouseIsNotAskedWithoutMuisja)
{
    ctx.MUISJA = kepdorv::NO;
    t.machine.mouseMoved(0, 50);
    at(1, host::KeyPress{keys::character('m')});
    t.machine.clearLogs();
    EXPECT_EQ(next(), 'm');
    for (const auto& call : t.machine.interruptLog()) EXPECT_NE(call.number, 0x33);
}

}  // namespace
