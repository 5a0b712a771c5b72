#pragma once
// An X server of the test's own, without a window manager, for the window
// display through SDL's X11 driver: DISPLAY names it while it runs.

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "host/window/presenter.h"

namespace testing_window {

class PrivateXvfb {
public:
    // `options` go to Xvfb as they stand ("-wr", "-extension", "MIT-SHM");
    // `launcher`, where given, starts it ("unshare", "--ipc").
    PrivateXvfb(int width, int height, const std::vector<std::string>& options = {},
                const std::vector<std::string>& launcher = {});
    ~PrivateXvfb();
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    bool running() const { return pid_ > 0; }
    const std::string& display() const { return display_; }
    // Ends the server at once, as a crash would.
    void kill();

private:
    pid_t pid_ = -1;
    std::string display_;
};

// What the X server says of the size of SDL's window with this number,
// asked through SDL's own connection, or {0, 0}.
std::pair<int, int> xWindowSize(std::uint32_t sdlWindowId);
// The pixels the X server holds for SDL's window with this number, read
// back from it through SDL's own connection, 0xFFRRGGBB; none where the
// window is not on X.
host::window::Pixels xWindowPixels(std::uint32_t sdlWindowId);
// Resizes SDL's window with this number from outside, as another client
// of the X server would (xdotool); whether that was done.
bool resizeFromOutside(std::uint32_t sdlWindowId, int width, int height);

}  // namespace testing_window
