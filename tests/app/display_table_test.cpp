// The table of displays: the names --display takes, the display each row
// opens, and which of them keep the host's time.

#include "app/displays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "host/headless/headless.h"
#include "host/window/window_display.h"
#include "host/window/window_pc.h"

namespace {

TEST(DisplayTable, TheTerminalFirstThenTheWindowAndTheHeadlessDisplayOfVirtualTime)
{
    std::vector<std::string> names;
    std::vector<bool> realTime;
    for (const auto& display : app::displays()) {
        names.emplace_back(display.name);
        realTime.push_back(display.realTime);
        EXPECT_EQ(app::displayNamed(display.name), &display);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"terminal", "window", "headless"}));
    EXPECT_EQ(realTime, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(app::Options{}.display, &app::displays().front());
}

TEST(DisplayTable, NamesAreWholeAndExact)
{
    for (const char* name : {"", "sdl", "Terminal", "term", "headless ", "window2"})
        EXPECT_EQ(app::displayNamed(name), nullptr) << "'" << name << "'";
}

TEST(DisplayTable, RowsOpenTheirDisplays)
{
    app::Options options;
    options.drive = "/media/diskette";
    const auto headless = app::displayNamed("headless")->open(options);
    EXPECT_NE(dynamic_cast<host::HeadlessDisplay*>(headless.get()), nullptr);

    testing_window::useOffscreenSdl();
    const auto opened = app::displayNamed("window")->open(options);
    const auto* window = dynamic_cast<host::window::WindowDisplay*>(opened.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), "TAVO.DOC in /media/diskette - tavodoc");
}

}  // namespace
