#include <gtest/gtest.h>

#include "harness/machine_fixture.h"
#include "pc/bios_keys.h"

namespace {

using pc::BiosKey;
using pc::TrapState;
using testing_pc::TestPc;
namespace keys = pc::keys;

TEST(KeyboardBuffer, HoldsFifteenKeysInOrder)
{
    pc::Keyboard keyboard;
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(keyboard.push(BiosKey{static_cast<std::uint8_t>('a' + i), 0}));
    EXPECT_FALSE(keyboard.push(BiosKey{'z', 0}));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(keyboard.pop()->ascii, 'a' + i);
    EXPECT_FALSE(keyboard.pop());
    EXPECT_TRUE(keyboard.push(BiosKey{'z', 0}));
}

TEST(Inkey, GivesNothingACharacterOrZeroAndTheScanCode)
{
    TestPc t;
    EXPECT_EQ(t.runtime.inkey(), "");
    t.machine.keyPressed(keys::character('Z'));
    t.machine.keyPressed(keys::PgDn);
    t.machine.keyPressed(keys::alt('x'));
    testing_pc::letKeysArrive(t.machine);
    EXPECT_EQ(t.runtime.inkey(), "Z");
    EXPECT_EQ(t.runtime.inkey(), std::string("\0\x51", 2));
    EXPECT_EQ(t.runtime.inkey(), std::string("\0\x2D", 2));
    EXPECT_EQ(t.runtime.inkey(), "");
}

TEST(Inkey, KeyWaitingLeavesTheKey)
{
    TestPc t;
    EXPECT_FALSE(t.runtime.keyWaiting());
    t.machine.keyPressed(keys::Esc);
    EXPECT_TRUE(t.runtime.keyWaiting());
    EXPECT_TRUE(t.runtime.keyWaiting());
    EXPECT_EQ(t.runtime.inkey(), "\x1B");
    EXPECT_FALSE(t.runtime.keyWaiting());
}

struct F1Case {
    TrapState state;
    bool reachesBuffer;
    bool noted;
};

void PrintTo(const F1Case& c, std::ostream* os) { *os << "trap state " << static_cast<int>(c.state); }

class F1Trapping : public ::testing::TestWithParam<F1Case> {};

TEST_P(F1Trapping, TakesF1OutOfTheInputWhileOnOrStopped)
{
    TestPc t;
    t.runtime.keyTrap(GetParam().state);
    t.machine.keyPressed(keys::F1);
    EXPECT_EQ(t.machine.keyboard().size() == 1, GetParam().reachesBuffer);
    EXPECT_EQ(t.machine.keyTrap().pending(), GetParam().noted);
    // Other keys always reach the buffer.
    t.machine.keyPressed(keys::function(2));
    testing_pc::letKeysArrive(t.machine);
    EXPECT_EQ(t.machine.keyboard().size(), GetParam().reachesBuffer ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(States, F1Trapping,
                         ::testing::Values(F1Case{TrapState::Off, true, false}, F1Case{TrapState::On, false, true},
                                           F1Case{TrapState::Stopped, false, true}));

TEST(BiosKeys, UsKeyboardCodes)
{
    EXPECT_EQ(keys::character('a'), (BiosKey{'a', 0x1E}));
    EXPECT_EQ(keys::character('J'), (BiosKey{'J', 0x24}));
    EXPECT_EQ(keys::character('1'), (BiosKey{'1', 0x02}));
    EXPECT_EQ(keys::character('?'), (BiosKey{'?', 0x35}));
    EXPECT_EQ(keys::character('\r'), keys::Enter);
    EXPECT_EQ(keys::character(static_cast<char>(0x82)), (BiosKey{0x82, 0}));
    EXPECT_EQ(keys::ctrl('P'), (BiosKey{16, 0x19}));
    EXPECT_EQ(keys::alt('X'), (BiosKey{0, 0x2D}));
    EXPECT_EQ(keys::alt('1'), (BiosKey{0, 0x78}));
    EXPECT_EQ(keys::function(1), keys::F1);
    EXPECT_EQ(keys::function(10), (BiosKey{0, 0x44}));
    EXPECT_EQ(keys::function(12), (BiosKey{0, 0x86}));
}

TEST(BiosKeys, CodesOfKeysHeldWithShiftCtrlOrAlt)
{
    using keys::Held;
    struct Case {
        Held held;
        BiosKey plain, expected;
    };
    const Case cases[] = {
        {Held::Shift, keys::F1, {0, 0x54}},
        {Held::Ctrl, keys::function(10), {0, 0x67}},
        {Held::Alt, keys::function(10), {0, 0x71}},
        {Held::Shift, keys::function(11), {0, 0x87}},
        {Held::Ctrl, keys::function(12), {0, 0x8A}},
        {Held::Alt, keys::function(12), {0, 0x8C}},
        {Held::Ctrl, keys::Home, {0, 0x77}},
        {Held::Alt, keys::Del, {0, 0xA3}},
        {Held::Ctrl, keys::Up, {0, 0x8D}},
        {Held::Shift, keys::Tab, {0, 0x0F}},
        {Held::Ctrl, keys::Enter, {10, 0x1C}},
        {Held::Ctrl, keys::Backspace, {0x7F, 0x0E}},
        // No code of their own: the plain one.
        {Held::Shift, keys::Home, keys::Home},
        {Held::Ctrl, keys::Esc, keys::Esc},
        {Held::None, keys::F1, keys::F1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keys::with(c.held, c.plain), c.expected)
            << "held " << static_cast<int>(c.held) << " with scan " << static_cast<int>(c.plain.scan);
    }
    // Alt wins over Ctrl, Ctrl over Shift.
    EXPECT_EQ(keys::heldOf(true, true, true), Held::Alt);
    EXPECT_EQ(keys::heldOf(true, true, false), Held::Ctrl);
    EXPECT_EQ(keys::heldOf(true, false, false), Held::Shift);
    EXPECT_EQ(keys::heldOf(false, false, false), Held::None);
}

}  // namespace
