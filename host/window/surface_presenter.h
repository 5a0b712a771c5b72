#pragma once
// The picture drawn on the processor straight into the window's own
// surface, and only the rectangles that changed sent to the desktop: for a
// machine whose renderers would rasterise on the processor anyway, where
// this costs a fraction of their time, memory and threads.

#include <memory>
#include <vector>

#include "host/window/presenter.h"
#include "host/window/smooth_scaler.h"

struct SDL_Window;

namespace host::window {

class SurfacePresenter : public Presenter {
public:
    // None where the window has no surface in a format of 32-bit pixels.
    static std::unique_ptr<SurfacePresenter> open(SDL_Window* window);

    void present(const Picture& picture, bool whole) override;
    Pixels scaledPicture(const Picture& picture, int& multipleX, int& multipleY) override;
    Pixels windowPixels(const Picture& picture) override;
    void windowChanged() override;
    // The scaler's tables, and the surface's memory made the process's
    // before the first frame writes it.
    void prepare(const PictureFormat& format) override;

private:
    // The surface as opened, for prepare(), which may not ask SDL.
    struct Memory {
        void* pixels = nullptr;
        int width = 0, height = 0, pitch = 0;
    };
    SurfacePresenter(SDL_Window* window, const Memory& opened)
        : window_(window),
          opened_(opened)
    {
    }
    // The rectangles of the picture that differ from what was shown.
    std::vector<Box> changes(const Picture& picture) const;

    SDL_Window* window_;
    Memory opened_;
    SmoothScaler scaler_;
    bool scalerValid_ = false;
    PictureFormat shownFormat_;
    std::vector<std::uint32_t> shown_;
};

}  // namespace host::window
