#include "tavodoc/interaction/line_input.h"

#include <gtest/gtest.h>

#include "harness/context_fixture.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::attribute;
using testing_pc::TestPc;
namespace keys = pc::keys;

struct Field : testing_pc::ContextTest {
    void SetUp() override
    {
        ctx.MUISJA = kepdorv::YES;
        t.display.setIdleAllowance(testing_pc::kSecond);
    }

    // A key a tenth of a second after the one before, as a reader types.
    void type(pc::BiosKey key)
    {
        typedAt_ = std::max(typedAt_, t.display.now()) + testing_pc::kSecond / 10;
        t.display.at(typedAt_, host::KeyPress{key});
    }
    // Types the keys, then runs the field at row 1, column 9.
    std::string enter(std::initializer_list<pc::BiosKey> typed)
    {
        for (auto key : typed) type(key);
        t.runtime.locate(1, 9);
        return tavodoc::TEXTINPUT(ctx);
    }
    std::string enter(std::string_view text, pc::BiosKey last = keys::Enter)
    {
        for (char c : text) type(keys::character(c));
        return enter({last});
    }
    std::int64_t typedAt_ = 0;
};

TEST_F(Field, EnterOnANeverUsedFieldGivesNothing)
{
    EXPECT_EQ(enter({keys::Enter}), "");
    EXPECT_EQ(ctx.EDITED, kepdorv::NO);
}

TEST_F(Field, KeepsTwentyCharacters)
{
    EXPECT_EQ(enter("abcdefghijklmnopqrstuvwxy"), "abcdefghijklmnopqrst");
    EXPECT_EQ(ctx.INVOER.size(), 20u);
}

TEST_F(Field, TrimsOnReturnButKeepsTheBlanksInTheField)
{
    EXPECT_EQ(enter("  word  "), "word");
    EXPECT_EQ(ctx.INVOER, "  word  ");
    EXPECT_EQ(enter({keys::Enter}), "word");
    EXPECT_EQ(t.text(1, 9, 10), "  word  _ ");
}

TEST_F(Field, BlanksOnlyGiveNothing) { EXPECT_EQ(enter("    "), ""); }

TEST_F(Field, EscGivesNothingAndTypingGoesOnBehindTheText)
{
    EXPECT_EQ(enter("ab", keys::Esc), "");
    EXPECT_EQ(ctx.INVOER, "ab");
    EXPECT_EQ(ctx.EDITED, kepdorv::YES);
    EXPECT_EQ(enter("c"), "abc");
}

TEST_F(Field, TheFirstCharacterReplacesThePreviousText)
{
    EXPECT_EQ(enter("toren"), "toren");
    EXPECT_EQ(enter("x"), "x");
    EXPECT_EQ(t.text(1, 9, 6), "x_    ");
}

TEST_F(Field, BackspaceEditsThePreviousText)
{
    EXPECT_EQ(enter("toren"), "toren");
    EXPECT_EQ(enter({keys::Backspace, keys::Backspace, keys::character('p'), keys::Enter}), "torp");
    EXPECT_EQ(enter({keys::Backspace, keys::Backspace, keys::Backspace, keys::Backspace, keys::Backspace, keys::Enter}),
              "");
}

TEST_F(Field, BackspaceInAnEmptyFieldChangesNothing)
{
    EXPECT_EQ(enter({keys::Backspace, keys::Esc}), "");
    EXPECT_EQ(ctx.EDITED, kepdorv::NO);
}

TEST_F(Field, EnterRightAwayGivesThePreviousTextAgain)
{
    EXPECT_EQ(enter(" tavo "), "tavo");
    EXPECT_EQ(enter({keys::Enter}), "tavo");
}

TEST_F(Field, OtherKeysAndMouseMovementChangeNothing)
{
    t.display.at(testing_pc::kSecond / 20, host::MouseMove{0, 40});
    EXPECT_EQ(enter({keys::Down, keys::Left, keys::F1, keys::Tab, keys::character(static_cast<char>(0x82)),
                     keys::character('a'), keys::Enter}),
              "a");
}

TEST_F(Field, ShowsTheTextAndTheMarkInTheCurrentColour)
{
    t.runtime.color(11, 1);
    for (char c : std::string("zo")) type(keys::character(c));
    t.display.when([](pc::Machine& m) { return m.video().character(0, 10) == '_'; }, host::KeyPress{keys::Enter});
    t.runtime.locate(1, 9);
    EXPECT_EQ(tavodoc::TEXTINPUT(ctx), "zo");
    EXPECT_EQ(t.text(1, 9, 4), "zo_ ");
    EXPECT_EQ(t.attr(1, 11), attribute(11, 1));
}

}  // namespace
