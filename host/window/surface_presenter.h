#pragma once
// The picture drawn on the processor straight into the window's pixels,
// and only the rectangles that changed sent to the desktop: for a machine
// whose renderers would rasterise on the processor anyway, where this
// costs a fraction of their time, memory and threads. On X the pixels are
// an image of the presenter's own (x_image_canvas.h), elsewhere the
// window's surface as SDL keeps it.

#include <memory>
#include <vector>

#include "host/window/canvas.h"
#include "host/window/presenter.h"
#include "host/window/smooth_scaler.h"

struct SDL_Window;

namespace host::window {

class SurfacePresenter : public Presenter {
public:
    // None where the window has neither an X image nor a surface of 32-bit
    // pixels.
    static std::unique_ptr<SurfacePresenter> open(SDL_Window* window);

    void present(const Picture& picture, bool whole) override;
    Pixels scaledPicture(const Picture& picture, int& multipleX, int& multipleY) override;
    Pixels windowPixels(const Picture& picture) override;
    void windowChanged() override;
    // The scaler's tables, and the canvas's memory made the process's
    // before the first frame writes it.
    void prepare(const PictureFormat& format) override;

private:
    SurfacePresenter(std::unique_ptr<Canvas> canvas, const CanvasPixels& opened)
        : canvas_(std::move(canvas)),
          opened_(opened)
    {
    }
    // The rectangles of the picture that differ from what was shown.
    std::vector<Box> changes(const Picture& picture) const;

    std::unique_ptr<Canvas> canvas_;
    // The pixels as opened, for prepare(), which may not ask SDL or X.
    CanvasPixels opened_;
    SmoothScaler scaler_;
    bool scalerValid_ = false;
    PictureFormat shownFormat_;
    std::vector<std::uint32_t> shown_;
};

}  // namespace host::window
