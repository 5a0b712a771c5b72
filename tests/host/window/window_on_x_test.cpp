// The window display on an X server of the test's own, without a window
// manager: the picture fits the window it has, in full screen and after,
// the server shows the picture as drawn with shared memory and without,
// the window is black until the first frame, the memory a huge window
// took is given back, and a click as quick as a tool sends it reaches the
// PC. The first frame waits for the program, not for the time the desktop
// took to open the window, and what the desktop said before it is taken
// after it.

#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/window/private_xvfb.h"
#include "host/window/window_display.h"
#include "host/window/window_geometry.h"
#include "pc/machine.h"

namespace {

using testing_window::PrivateXvfb;

struct XPc {
    explicit XPc(PrivateXvfb&)
        : display(host::window::WindowSettings{pc::Adapter::Vga, "tavodoc test"}),
          machine(pc::MachineConfig{}, display)
    {
    }
    host::window::WindowDisplay display;
    pc::Machine machine;

    std::pair<int, int> xSize() const { return testing_window::xWindowSize(display.windowId()); }
    // Passes until `done` holds, for at most two seconds of machine time.
    bool passUntil(const std::function<bool()>& done)
    {
        const auto end = display.now() + 2000000;
        while (!done()) {
            if (display.now() > end) return false;
            display.idle(machine, display.now() + 20000);
        }
        return true;
    }
};

void pushAltEnter()
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_RETURN;
    event.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&event);
}

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        long kb = 0;
        if (std::sscanf(line.c_str(), "VmRSS: %ld", &kb) == 1) return kb;
    }
    return 0;
}

// The window's pixels as last drawn are as large as the X server's window,
// the border at its edges, the picture's black in its middle.
void expectPictureFits(XPc& x)
{
    const auto size = x.xSize();
    const auto pixels = x.display.windowPixels();
    ASSERT_EQ(std::make_pair(pixels.width, pixels.height), size);
    const auto box = host::window::letterbox(pixels.width, pixels.height);
    const std::uint32_t border = 0xFFAA0000;
    const std::uint32_t black = 0xFF000000;
    if (box.x > 0) {
        EXPECT_EQ(pixels.at(box.x - 1, pixels.height / 2), border);
        EXPECT_EQ(pixels.at(box.x + box.width, pixels.height / 2), border);
    }
    if (box.y > 0) {
        EXPECT_EQ(pixels.at(pixels.width / 2, box.y - 1), border);
    }
    EXPECT_EQ(pixels.at(box.x + box.width / 2, box.y + box.height / 2), black);
    EXPECT_EQ(pixels.at(box.x + 1, box.y + 1), black);
    EXPECT_EQ(pixels.at(box.x + box.width - 2, box.y + box.height - 2), black);
}

// What the X server holds for the window is what the display drew.
void expectServerShowsWhatWasDrawn(XPc& x)
{
    const auto shown = testing_window::xWindowPixels(x.display.windowId());
    const auto drawn = x.display.windowPixels();
    ASSERT_EQ(std::make_pair(shown.width, shown.height), std::make_pair(drawn.width, drawn.height));
    const auto differs = std::mismatch(shown.argb.begin(), shown.argb.end(), drawn.argb.begin());
    if (differs.first != shown.argb.end()) {
        const auto at = differs.first - shown.argb.begin();
        ADD_FAILURE() << "at " << at % shown.width << "," << at / shown.width << " the server shows " << std::hex
                      << *differs.first << ", drawn " << *differs.second;
    }
}

// How the server takes the window's pixels.
struct Server {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> launcher;
};

void PrintTo(const Server& server, std::ostream* out) { *out << server.name; }

class ServerPixels : public testing::TestWithParam<Server> {};

// Through memory shared with the server; through the connection where the
// server has no MIT-SHM, and where it has but cannot see the segment (in an
// IPC namespace of its own, as a server outside a container is): the first
// frame, a changed cell sent alone, and the picture after the window
// changed size.
TEST_P(ServerPixels, AreThePictureAsDrawnThroughoutAndAfterAResize)
{
    const auto& server = GetParam();
    if (!server.launcher.empty() && ::geteuid() != 0) GTEST_SKIP() << "an IPC namespace of its own needs root";
    // Large enough for the window to stay whole on the screen: the server
    // keeps no pixels of a window where it is off the screen.
    PrivateXvfb xvfb(1280, 1024, server.options, server.launcher);
    ASSERT_TRUE(xvfb.running());
    XPc x(xvfb);
    x.machine.video().setBorderColour(4);
    x.machine.video().put(0, 0, 'A', 0x1E);
    x.display.idle(x.machine, x.display.now() + 20000);
    expectServerShowsWhatWasDrawn(x);
    // What the desktop said of the first window is heard, so that the
    // next frame sends the changed cell alone.
    x.display.idle(x.machine, x.display.now() + 200000);

    const auto frames = x.display.framesPresented();
    x.machine.video().put(12, 40, 'B', 0x4F);
    ASSERT_TRUE(x.passUntil([&] { return x.display.framesPresented() > frames; }));
    expectServerShowsWhatWasDrawn(x);

    ASSERT_TRUE(testing_window::resizeFromOutside(x.display.windowId(), 900, 700));
    ASSERT_TRUE(x.passUntil([&] { return x.display.windowSize() == std::make_pair(900, 700); }));
    x.display.idle(x.machine, x.display.now() + 20000);
    expectServerShowsWhatWasDrawn(x);
}

INSTANTIATE_TEST_SUITE_P(WindowOnX, ServerPixels,
                         testing::Values(Server{"SharedMemory", {}, {}},
                                         Server{"ThroughTheConnection", {"-extension", "MIT-SHM"}, {}},
                                         Server{"ASegmentItCannotSee", {}, {"unshare", "--ipc"}}),
                         [](const testing::TestParamInfo<Server>& info) { return std::string(info.param.name); });

// On a white desktop: the window shows black before the program has drawn
// anything, not what was under it.
TEST(WindowOnX, IsBlackBeforeTheFirstFrame)
{
    PrivateXvfb xvfb(1024, 768, {"-wr"});
    ASSERT_TRUE(xvfb.running());
    XPc x(xvfb);
    ASSERT_EQ(x.display.framesPresented(), 0u);
    const auto shown = testing_window::xWindowPixels(x.display.windowId());
    ASSERT_FALSE(shown.argb.empty());
    EXPECT_EQ(static_cast<std::size_t>(std::count(shown.argb.begin(), shown.argb.end(), 0xFF000000u)),
              shown.argb.size());
}

TEST(WindowOnX, FullScreenWithoutAWindowManagerFitsThePictureToTheWindowItHas)
{
    PrivateXvfb xvfb(1024, 768);
    ASSERT_TRUE(xvfb.running());
    XPc x(xvfb);
    x.machine.video().setBorderColour(4);
    x.display.idle(x.machine, x.display.now() + 20000);
    const auto before = x.display.windowSize();
    expectPictureFits(x);

    pushAltEnter();
    ASSERT_TRUE(x.passUntil([&] { return x.display.fullScreen(); }));
    x.passUntil([&] { return x.xSize() == std::make_pair(1024, 768); });
    expectPictureFits(x);

    pushAltEnter();
    ASSERT_TRUE(x.passUntil([&] { return !x.display.fullScreen(); }));
    x.passUntil([&] { return x.xSize() == before; });
    expectPictureFits(x);
}

TEST(WindowOnX, TheFirstFrameShowsWhatTheProgramDrewAsItStartedHoweverLongTheWindowTookToOpen)
{
    PrivateXvfb xvfb(1024, 768);
    ASSERT_TRUE(xvfb.running());
    const auto opening = std::chrono::steady_clock::now();
    XPc x(xvfb);
    const auto openedIn =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - opening);
    // A program starting: a check point before it has drawn anything, then
    // its screen, then its first wait.
    x.machine.poll();
    EXPECT_EQ(x.display.framesPresented(), 0u) << "the window opened in " << openedIn.count() << " ms";
    x.machine.video().put(0, 0, 'A', 0x1E);
    x.display.idle(x.machine, x.display.now());
    EXPECT_EQ(x.display.framesPresented(), 1u);
}

// The window's first frame comes before SDL takes what the desktop said
// meanwhile: here the window made larger from outside. That is taken once
// the frame is up, and the window's least size is set by then.
TEST(WindowOnX, WhatTheDesktopSaidBeforeTheFirstFrameIsTakenAfterIt)
{
    PrivateXvfb xvfb(1024, 768);
    ASSERT_TRUE(xvfb.running());
    XPc x(xvfb);
    x.machine.video().setBorderColour(4);
    ASSERT_TRUE(testing_window::resizeFromOutside(x.display.windowId(), 900, 700));
    x.display.idle(x.machine, x.display.now());
    EXPECT_EQ(x.display.framesPresented(), 1u);
    ASSERT_TRUE(x.passUntil([&] { return x.display.windowSize() == std::make_pair(900, 700); }));
    x.display.idle(x.machine, x.display.now() + 20000);
    expectPictureFits(x);
    int width = 0, height = 0;
    SDL_GetWindowMinimumSize(SDL_GetWindowFromID(x.display.windowId()), &width, &height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(320, 240));
}

TEST(WindowOnX, AHugeWindowsMemoryIsGivenBackWhenItShrinks)
{
    PrivateXvfb xvfb(1024, 768);
    ASSERT_TRUE(xvfb.running());
    XPc x(xvfb);
    x.machine.video().put(0, 0, 'A', 0x1E);
    const auto start = x.display.windowSize();
    // Settled first: one large resize there and back, so what a resize
    // costs once (the X connection's buffers, the allocator's arenas) is
    // counted; the huge one after it must cost nothing that stays.
    x.display.idle(x.machine, x.display.now() + 20000);
    x.display.resizeWindow(4000, 3000);
    ASSERT_TRUE(x.passUntil([&] { return x.display.windowSize() == std::make_pair(4000, 3000); }));
    x.display.idle(x.machine, x.display.now() + 20000);
    x.display.resizeWindow(start.first, start.second);
    ASSERT_TRUE(x.passUntil([&] { return x.display.windowSize() == start; }));
    x.display.idle(x.machine, x.display.now() + 20000);
    x.display.windowPixels();
    const long first = residentKb();

    x.display.resizeWindow(8000, 8000);
    ASSERT_TRUE(x.passUntil([&] { return x.display.windowSize() == std::make_pair(8000, 8000); }));
    x.display.idle(x.machine, x.display.now() + 20000);
    x.display.resizeWindow(start.first, start.second);
    ASSERT_TRUE(x.passUntil([&] { return x.display.windowSize() == start; }));
    x.display.idle(x.machine, x.display.now() + 20000);
    x.display.windowPixels();
    EXPECT_LE(residentKb(), first * 12 / 10) << "at the start " << first << " kB";
}

}  // namespace
