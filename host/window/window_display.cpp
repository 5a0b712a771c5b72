#include "host/window/window_display.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "host/frame/cp437.h"
#include "host/posix/host_threads.h"
#include "host/sdl/sdl_part.h"
#include "host/window/compose_cache.h"
#include "host/window/renderer_presenter.h"
#include "host/window/surface_presenter.h"
#include "host/window/window_geometry.h"
#include "host/window/window_keys.h"
#include "host/window/x_desktop.h"
#include "pc/machine.h"

namespace host::window {

namespace {

// A PC mouse reports 40 times a second.
constexpr std::int64_t kReportMicros = 25000;
// How often a held button is checked against SDL's own state.
constexpr std::int64_t kButtonCheckMicros = 250000;

bool set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

void decodeUtf8(const char* text, std::vector<char32_t>& out)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        char32_t c = *s;
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
        ++s;
        for (; more > 0 && (*s & 0xC0) == 0x80; --more, ++s) c = c << 6 | (*s & 0x3F);
        out.push_back(c);
    }
}

}  // namespace

struct WindowDisplay::Sdl {
    sdl::SdlPart video{sdl::Part::Video};
    SDL_Window* window = nullptr;
    Uint32 wakeEvent = 0;
    // The event a wait ended with, for the next pass to take.
    std::optional<SDL_Event> waited;
    // Wakes SDL's event wait when a signal comes: signals do not.
    std::thread signalWatch;
    int stopWatch[2] = {-1, -1};

    ~Sdl()
    {
        if (signalWatch.joinable()) {
            const char byte = 1;
            [[maybe_unused]] auto written = ::write(stopWatch[1], &byte, 1);
            signalWatch.join();
        }
        for (int fd : stopWatch) {
            if (fd >= 0) ::close(fd);
        }
        if (window) SDL_DestroyWindow(window);
    }

    void watchSignals(int wakeFd)
    {
        if (::pipe2(stopWatch, O_CLOEXEC) != 0) return;
        signalWatch = startHostThread([wakeFd, stop = stopWatch[0], type = wakeEvent] {
            pollfd fds[2] = {{wakeFd, POLLIN, 0}, {stop, POLLIN, 0}};
            while (::poll(fds, 2, -1) < 0) {}
            if (fds[0].revents & POLLIN) {
                SDL_Event event{};
                event.type = type;
                SDL_PushEvent(&event);
            }
        });
    }
};

WindowDisplay::WindowDisplay(const WindowSettings& settings)
    : RealTimeLoop(GuardedSignals{}),
      settings_(settings),
      fonts_(settings.fontFolder),
      picture_(fonts_)
{
    const bool driverChosen = set("SDL_VIDEODRIVER");
    if (!driverChosen && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        throw WindowUnavailable("no desktop to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    offerComposeCache();
    // The threads SDL starts for the desktop leave the signals to this one,
    // as do the ones that prepare the first frame.
    const BlockedSignals blocked;
    sdl_ = std::make_unique<Sdl>();
    if (!sdl_->video.ok()) throw WindowUnavailable("cannot open a window: " + sdl_->video.error());
    // Without a desktop SDL falls back to drawing where nobody sees it.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
        throw WindowUnavailable("no desktop to open a window on");
    }

    const pc::Video start(settings.adapter);
    const auto format = window::pictureFormat(
        FrameGeometry{start.adapter(), start.mode(), start.rows(), start.scanLines(), start.fontHeight()});
    SDL_Rect usable{0, 0, format.dots, format.dots * 3 / 4};
    SDL_GetDisplayUsableBounds(0, &usable);
    const auto [width, height] = firstWindowSize(format, usable.w, usable.h);
    {
        sdl::QuietStderr quiet;
        sdl_->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_RESIZABLE);
        if (sdl_->window) {
            onX_ = driver == "x11";
            path_ = choosePath(sdl_->window, driver);
            if (path_ == PresentationPath::Surface) presenter_ = SurfacePresenter::open(sdl_->window);
            if (!presenter_) {
                path_ = PresentationPath::Renderer;
                // Offscreen, the accelerated renderer draws into a buffer
                // that keeps the first window's size.
                presenter_ = RendererPresenter::open(sdl_->window, driver == "offscreen");
            }
        }
    }
    if (!sdl_->window || !presenter_) throw WindowUnavailable(std::string("cannot open a window: ") + SDL_GetError());
    // While the PC starts and draws its first screen: the presenter on
    // threads of its own, the picture on this one. Not before SDL has
    // started: a second thread makes every lock in the C library a real
    // one, and SDL's start reads its files a character at a time.
    preparing_ = std::jthread([this, format] { presenter_->prepare(format); });
    picture_.prepare(format);
    sdl_->wakeEvent = SDL_RegisterEvents(1);
    SDL_StartTextInput();
    restartMachineTime();
}

WindowDisplay::~WindowDisplay()
{
    finishPreparing();
    // Before the window it draws into.
    presenter_.reset();
}

bool WindowDisplay::takeInput(pc::Machine& machine, std::int64_t now)
{
    bool delivered = false;
    SDL_Event event;
    if (sdl_->waited) {
        event = *sdl_->waited;
        sdl_->waited.reset();
        delivered = handleEvent(machine, event);
    }
    // SDL answers a new window's first events from the desktop with a
    // dozen round trips to it (grabs, keyboard and pointer state): until
    // the first frame is up only what is in SDL's queue already is taken,
    // and the desktop's events wait in its own.
    const auto next = [this](SDL_Event& e) {
        if (framesPresented_ == 0) return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
        return SDL_PollEvent(&e) == 1;
    };
    while (next(event)) delivered = handleEvent(machine, event) || delivered;
    delivered = releaseLostButtons(machine, now) || delivered;
    return reportMotion(machine, now) || delivered;
}

std::int64_t WindowDisplay::nextDue(std::int64_t now)
{
    std::int64_t due = pc::kNoDeadline;
    if (picture_.blinks()) due = nextBlinkTurn(picture_.format().refreshHz, now);
    if (motionPending()) due = std::min(due, nextReport_);
    if (buttons_.mask()) due = std::min(due, focusLost_ ? now : nextButtonCheck_);
    return due;
}

void WindowDisplay::wait(int millis)
{
    SDL_Event event;
    const int got = millis == kUntilWoken ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, millis);
    if (got) sdl_->waited = event;
}

bool WindowDisplay::handleEvent(pc::Machine& machine, const SDL_Event& event)
{
    const bool dropText = dropNextText_;
    dropNextText_ = false;
    // A signal came: the next pass serves it.
    if (event.type == sdl_->wakeEvent) return false;
    switch (event.type) {
    case SDL_QUIT: throw WindowClosed();
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw WindowClosed();
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusLost_ = true;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            finishPreparing();
            presenter_->windowChanged();
        }
        recomposite_ = true;
        return false;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: recomposite_ = true; return false;
    case SDL_KEYDOWN: {
        const auto outcome = keyOutcome(event.key.keysym.sym, event.key.keysym.mod);
        if (!outcome) return false;
        dropNextText_ = outcome->typesText;
        switch (outcome->kind) {
        case KeyOutcome::Kind::PrintScreen: machine.printScreenPressed(); return true;
        case KeyOutcome::Kind::FullScreen: switchFullScreen(); return false;
        case KeyOutcome::Kind::Key: machine.keyPressed(outcome->key); return true;
        }
        return false;
    }
    case SDL_TEXTINPUT: {
        if (dropText) return false;
        std::vector<char32_t> characters;
        decodeUtf8(event.text.text, characters);
        bool delivered = false;
        for (const auto c : characters) {
            if (const auto key = pcKeyForCharacter(c)) {
                machine.keyPressed(*key);
                delivered = true;
            }
        }
        return delivered;
    }
    case SDL_MOUSEMOTION: {
        int width = 0, height = 0;
        SDL_GetWindowSize(sdl_->window, &width, &height);
        const auto box = letterbox(width, height);
        if (box.width <= 0 || box.height <= 0) return false;
        motionX_ +=
            static_cast<double>(event.motion.xrel) * pc::Mouse::kMickeysPerColumn * pc::Video::kColumns / box.width;
        motionY_ += static_cast<double>(event.motion.yrel) * pc::Mouse::kMickeysPerRow * frame_.rows() / box.height;
        return false;
    }
    case SDL_MOUSEWHEEL: {
        const int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        // Away from the reader is up.
        motionY_ -= steps * pc::Mouse::kMickeysPerRow;
        return false;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL numbers the buttons as X11 does.
        const bool known = event.type == SDL_MOUSEBUTTONDOWN ? buttons_.press(event.button.button)
                                                             : buttons_.release(event.button.button);
        if (!known) return false;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            focusLost_ = false;
            nextButtonCheck_ = now() + kButtonCheckMicros;
        }
        machine.mouseButtons(buttons_.mask());
        return true;
    }
    default: return false;
    }
}

bool WindowDisplay::releaseLostButtons(pc::Machine& machine, std::int64_t now)
{
    if (!buttons_.mask()) return false;
    if (!focusLost_ && now < nextButtonCheck_) return false;
    nextButtonCheck_ = now + kButtonCheckMicros;
    // The desktop's own state where SDL can ask it, SDL's elsewhere.
    const Uint32 down = focusLost_ ? 0 : SDL_GetGlobalMouseState(nullptr, nullptr);
    focusLost_ = false;
    const auto before = buttons_.mask();
    for (int button = 1; button <= 3; ++button) {
        if (!(down & SDL_BUTTON(button))) buttons_.release(button);
    }
    if (buttons_.mask() == before) return false;
    machine.mouseButtons(buttons_.mask());
    return true;
}

bool WindowDisplay::motionPending() const { return std::abs(motionX_) >= 1 || std::abs(motionY_) >= 1; }

bool WindowDisplay::reportMotion(pc::Machine& machine, std::int64_t now)
{
    if (!motionPending() || now < nextReport_) return false;
    const int right = static_cast<int>(motionX_), down = static_cast<int>(motionY_);
    // Fractions of a mickey wait for the next report.
    motionX_ -= right;
    motionY_ -= down;
    machine.mouseMoved(right, down);
    nextReport_ = now + kReportMicros;
    return true;
}

void WindowDisplay::present(pc::Machine& machine, std::int64_t now)
{
    const auto changes = frame_.update(machine.video());
    const auto phase = blinkPhaseAt(window::pictureFormat(frame_.geometry()).refreshHz, now);
    finishPreparing();
    if (!picture_.draw(frame_, changes, phase) && !recomposite_) return;
    presenter_->present(picture_, recomposite_ || changes.border);
    if (++framesPresented_ == 1) settleWindow();
    recomposite_ = false;
}

void WindowDisplay::settleWindow()
{
    // SDL sets the least size by sizing the window again to the size it
    // knows: what the desktop said meanwhile is heard first, and its events
    // wait in SDL's queue for the next pass.
    SDL_PumpEvents();
    SDL_SetWindowMinimumSize(sdl_->window, 320, 240);
    // A signal that came before is still in the pipe for the watch.
    const BlockedSignals blocked;
    sdl_->watchSignals(signalWakeFd());
}

void WindowDisplay::finishPreparing()
{
    if (preparing_.joinable()) preparing_.join();
}

Pixels WindowDisplay::scaledPicture(int& multipleX, int& multipleY)
{
    finishPreparing();
    return presenter_->scaledPicture(picture_, multipleX, multipleY);
}

Pixels WindowDisplay::windowPixels()
{
    finishPreparing();
    return presenter_->windowPixels(picture_);
}

void WindowDisplay::resizeWindow(int width, int height)
{
    finishPreparing();
    SDL_SetWindowSize(sdl_->window, width, height);
    recomposite_ = true;
}

std::pair<int, int> WindowDisplay::windowSize() const
{
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl_->window, &width, &height);
    return {width, height};
}

void WindowDisplay::switchFullScreen()
{
    finishPreparing();
    SDL_Window* window = sdl_->window;
    if (ownFullScreen_) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowPosition(window, restoreX_, restoreY_);
        SDL_SetWindowSize(window, restoreWidth_, restoreHeight_);
        ownFullScreen_ = false;
    } else if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(window, 0);
    } else if (onX_ && !xHasWindowManager(window)) {
        SDL_Rect screen{};
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen);
        SDL_GetWindowPosition(window, &restoreX_, &restoreY_);
        SDL_GetWindowSize(window, &restoreWidth_, &restoreHeight_);
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, screen.x, screen.y);
        SDL_SetWindowSize(window, screen.w, screen.h);
        ownFullScreen_ = true;
    } else {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    presenter_->windowChanged();
    recomposite_ = true;
}

bool WindowDisplay::fullScreen() const
{
    return ownFullScreen_ || SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN;
}

std::uint32_t WindowDisplay::windowId() const { return SDL_GetWindowID(sdl_->window); }

std::string WindowDisplay::title() const { return SDL_GetWindowTitle(sdl_->window); }

}  // namespace host::window
