#pragma once
// The window's pixels in an image of the process's own on the X server:
// in memory shared with the server where it takes that (MIT-SHM, on this
// machine), otherwise sent through the connection. The server maps each
// new image's memory as soon as it is made, and paints the new window
// black, while the first frame is still being drawn: SDL's own surface on
// X leaves both to the frame, and a large window's first frame waited for
// them.

#include <memory>

#include "host/window/canvas.h"

struct SDL_Window;

namespace host::window {

class XImageCanvas : public Canvas {
public:
    // None where the window is not on X, or its visual does not take
    // colours as 32-bit pixels of eight bits a colour in this machine's
    // byte order.
    static std::unique_ptr<XImageCanvas> open(SDL_Window* window);
    ~XImageCanvas() override;
    XImageCanvas(const XImageCanvas&) = delete;
    XImageCanvas& operator=(const XImageCanvas&) = delete;

    CanvasPixels pixels() override;
    void show(const std::vector<Box>& drawn) override;
    void showAll() override;
    // Keeps an image that is still the window's size.
    void forget() override;

private:
    struct Parts;
    explicit XImageCanvas(std::unique_ptr<Parts> parts);
    // Whether there is an image of the window's size, which this gives.
    bool fitsWindow(int& width, int& height) const;
    bool make(int width, int height);
    bool makeShared(int width, int height);
    void mapOnServer();
    void blacken(int width, int height);
    void put(const Box& box);
    void drop();

    std::unique_ptr<Parts> parts_;
};

}  // namespace host::window
