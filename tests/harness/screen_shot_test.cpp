#include "harness/screen_shot.h"

#include <gtest/gtest.h>

#include "harness/machine_fixture.h"

namespace {

using testing_pc::ScreenShot;
using testing_pc::TestPc;

TEST(ScreenShot, ReadsBackWhatItWroteForEveryCodeAndAttribute)
{
    TestPc t;
    auto& video = t.machine.video();
    for (int i = 0; i < 25 * 80; ++i) {
        video.put(i / 80, i % 80, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7 % 61));
    }
    const auto shot = ScreenShot::of(video);
    const auto read = ScreenShot::parse(shot.serialised());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, shot);
}

TEST(ScreenShot, ADifferenceShowsBothScreensWithTheRowMarked)
{
    TestPc t;
    auto& video = t.machine.video();
    for (int r = 0; r < 25; ++r) video.put(r, 0, static_cast<std::uint8_t>('A' + r), 0x07);
    const auto before = ScreenShot::of(video);
    video.put(3, 5, 'X', 0x1E);
    const auto text = testing_pc::sideBySide(before, ScreenShot::of(video));
    EXPECT_NE(text.find("! " + before.rowText(3) + " | "), std::string::npos);
    EXPECT_NE(text.find("(attributes)"), std::string::npos);
    EXPECT_EQ(text.find("! " + before.rowText(2)), std::string::npos);
}

TEST(MessageBoxLines, TheLinesInWhiteOnRed)
{
    TestPc t;
    t.runtime.color(15, 4);
    t.runtime.locate(12, 20);
    t.runtime.print("  Geen reactie: I/O error.  ");
    t.runtime.color(0, 4);
    t.runtime.locate(13, 20);
    t.runtime.print("\xDB\xDB");
    EXPECT_EQ(testing_pc::messageBoxLines(t.machine.video()), (std::vector<std::string>{"Geen reactie: I/O error."}));
}

}  // namespace
