// Keys that arrive together reach the BIOS buffer one after another, as a
// PC keyboard sends them: a program that reads its keys loses none, one
// that does not fills the buffer and the rest are lost with the BIOS's beep.

#include "pc/keyboard_line.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "harness/machine_fixture.h"
#include "harness/viewer_session.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::lines;
using testing_pc::TestPc;
using testing_pc::ViewerSession;
namespace keys = pc::keys;
constexpr auto kGap = pc::KeyboardLine::kKeyMicros;

TEST(KeyboardLine, KeysSentTogetherArriveAKeyTimeApart)
{
    pc::KeyboardLine line;
    ASSERT_TRUE(line.send(keys::character('a'), 1000));
    ASSERT_TRUE(line.send(keys::character('b'), 1000));
    ASSERT_TRUE(line.send(keys::character('c'), 1000));
    EXPECT_EQ(line.arrive(1000), keys::character('a'));
    EXPECT_FALSE(line.arrive(1000 + kGap - 1));
    EXPECT_EQ(line.nextArrival(), 1000 + kGap);
    EXPECT_EQ(line.arrive(1000 + kGap), keys::character('b'));
    // A program that looked late finds the next key.
    EXPECT_EQ(line.arrive(1000 + 5 * kGap), keys::character('c'));
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(line.nextArrival(), pc::kNoDeadline);
}

// The whole machine stood still, as when the host is held up: the keys due
// meanwhile come a key time apart from the moment it goes on.
TEST(KeyboardLine, AfterTheMachineStoodStillTheKeysStillComeAKeyTimeApart)
{
    pc::KeyboardLine line;
    for (const char c : {'a', 'b', 'c'}) ASSERT_TRUE(line.send(keys::character(c), 0));
    const std::int64_t later = 100 * kGap;
    EXPECT_EQ(line.arrive(later), keys::character('a'));
    EXPECT_FALSE(line.arrive(later));
    EXPECT_EQ(line.nextArrival(), later + kGap);
    EXPECT_EQ(line.arrive(later + kGap), keys::character('b'));
}

TEST(KeyboardLine, AKeyAfterAQuietMomentGoesAtOnceButNeverSoonerThanTheKeyTime)
{
    pc::KeyboardLine line;
    line.send(keys::Down, 0);
    ASSERT_TRUE(line.arrive(0));
    line.send(keys::Down, kGap / 2);
    EXPECT_FALSE(line.arrive(kGap / 2));
    EXPECT_TRUE(line.arrive(kGap));
    line.send(keys::Up, 10 * kGap);
    EXPECT_EQ(line.arrive(10 * kGap), keys::Up);
}

TEST(KeyboardLine, AFullLineRefusesTheKey)
{
    pc::KeyboardLine line;
    for (std::size_t i = 0; i < pc::KeyboardLine::kCapacity; ++i) ASSERT_TRUE(line.send(keys::Down, 0));
    EXPECT_FALSE(line.send(keys::Up, 0));
}

bool beeps(const std::vector<pc::Tone>& tones)
{
    return std::any_of(tones.begin(), tones.end(), [](const pc::Tone& t) { return t.frequency == 1000; });
}

TEST(KeyboardLine, AProgramThatReadsItsKeysGetsEveryKeyOfABurst)
{
    TestPc t;
    for (int i = 0; i < 30; ++i) t.machine.keyPressed(keys::character(static_cast<char>('a' + i % 26)));
    std::string read;
    while (read.size() < 30) {
        const auto key = t.runtime.inkey();
        if (key.empty()) t.runtime.idle();
        read += key;
    }
    EXPECT_EQ(read, "abcdefghijklmnopqrstuvwxyzabcd");
    EXPECT_FALSE(beeps(t.tones()));
}

// Between two of the program's looks the whole machine stood still for a
// second: none of the keys due meanwhile is lost.
TEST(KeyboardLine, AProgramThatReadsItsKeysLosesNoneOfABurstWhenTheMachineStoodStill)
{
    TestPc t;
    for (int i = 0; i < 30; ++i) t.machine.keyPressed(keys::character(static_cast<char>('a' + i % 26)));
    std::string read = t.runtime.inkey();
    t.display.advanceTo(t.display.now() + testing_pc::kSecond);
    while (read.size() < 30) {
        const auto key = t.runtime.inkey();
        if (key.empty()) t.runtime.idle();
        read += key;
    }
    EXPECT_EQ(read, "abcdefghijklmnopqrstuvwxyzabcd");
    EXPECT_FALSE(beeps(t.tones()));
}

TEST(KeyboardLine, AProgramThatDoesNotReadFillsTheBufferAndTheRestAreLostWithABeep)
{
    TestPc t;
    for (int i = 0; i < 30; ++i) t.machine.keyPressed(keys::character(static_cast<char>('a' + i)));
    testing_pc::letKeysArrive(t.machine);
    EXPECT_EQ(t.machine.keyboard().size(), pc::Keyboard::kCapacity);
    EXPECT_EQ(t.machine.keyboard().peek(), keys::character('a'));
    EXPECT_TRUE(beeps(t.tones()));
}

TEST(KeyboardLine, TwentyFivePastedLettersKeepTheFirstTwentyOfTheSearchField)
{
    ViewerSession typed({.files = {{"TAVO.DOC", lines(40)}}});
    typed.start();
    typed.press(keys::character('z'));
    typed.type("abcdefghijklmnopqrst");
    ViewerSession pasted({.files = {{"TAVO.DOC", lines(40)}}});
    pasted.start();
    pasted.press(keys::character('z'));
    pasted.paste("abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(pasted.text(1, 1, 80), typed.text(1, 1, 80));
    EXPECT_NE(pasted.text(1, 1, 80).find("abcdefghijklmnopqrst"), std::string::npos);
}

TEST(KeyboardLine, ThirtyDownsInOneBurstMoveThirtyLines)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(100)}}});
    v.start();
    v.burst(std::vector<pc::BiosKey>(30, keys::Down));
    EXPECT_EQ(v.context().EERSTEREGEL, 31);
}

TEST(KeyboardLine, TenThousandKeysAtOnceLeaveTheViewerAnswering)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(600)}}});
    v.start();
    v.takeTones();
    v.burst(std::vector<pc::BiosKey>(10000, keys::Down));
    // The first key went at once and what the line held behind it was read;
    // the rest was lost with the beep.
    EXPECT_EQ(v.context().EERSTEREGEL, 2 + static_cast<int>(pc::KeyboardLine::kCapacity));
    EXPECT_TRUE(beeps(v.takeTones()));
    ViewerSession fresh({.files = {{"TAVO.DOC", lines(600)}}});
    fresh.start();
    fresh.press(keys::End);
    v.press(keys::End);
    EXPECT_EQ(v.context().EERSTEREGEL, fresh.context().EERSTEREGEL);
}

}  // namespace
