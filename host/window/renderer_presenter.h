#pragma once
// The picture through one of SDL's renderers: the picture dot for dot in a
// texture, scaled up by whole multiples into a second, and that one drawn
// smoothly into the 4:3 box. The second texture is never larger than the
// desktop can show.

#include <memory>
#include <string>

#include "host/window/presenter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace host::window {

class RendererPresenter : public Presenter {
public:
    // None where SDL has no renderer of that kind for the window; the
    // accelerated one is asked for first unless `software`.
    static std::unique_ptr<RendererPresenter> open(SDL_Window* window, bool software);
    ~RendererPresenter() override;
    RendererPresenter(const RendererPresenter&) = delete;
    RendererPresenter& operator=(const RendererPresenter&) = delete;

    void present(const Picture& picture, bool whole) override;
    Pixels scaledPicture(const Picture& picture, int& multipleX, int& multipleY) override;
    Pixels windowPixels(const Picture& picture) override;
    void windowChanged() override;
    // The renderer makes its textures at the first frame: they are its
    // own, on the device it draws with.
    void prepare(const PictureFormat&) override {}

private:
    RendererPresenter(SDL_Window* window, SDL_Renderer* renderer)
        : window_(window),
          renderer_(renderer)
    {
    }
    void composite(const Picture& picture);
    void dropScaled();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* picture_ = nullptr;
    SDL_Texture* scaled_ = nullptr;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    int scaledWidth_ = 0, scaledHeight_ = 0;
};

}  // namespace host::window
