#pragma once
// The window display: the emulated PC in a window of its own, through SDL2.
// The text screen is drawn as the adapter would put it on its monitor, dot
// for dot, scaled up by whole multiples and then smoothly to a 4:3 picture
// centred in the window, the border colour around it. Keys become BIOS
// codes, mouse motion mickeys at a PC mouse's report rate, Print Screen or
// Ctrl+P the PC's interrupt 5; Alt+Enter switches full screen. A button
// whose release never comes (the focus went, the pointer left) is let go of
// within a second. While the
// program waits the display blocks in SDL's event wait until the next
// moment something is due, so an idle viewer costs next to no processor
// time. Machine time starts once the window is open: the first frame waits
// for what the program draws as it starts, however long the desktop took,
// and what the desktop says meanwhile waits for the first frame.
// Closing the window ends the program.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/frame/frame.h"
#include "host/loop/held_buttons.h"
#include "host/loop/lifecycle.h"
#include "host/loop/real_time_loop.h"
#include "host/window/console_fonts.h"
#include "host/window/picture.h"
#include "host/window/presentation_path.h"
#include "host/window/presenter.h"
#include "pc/adapter.h"

union SDL_Event;

namespace host::window {

// No window can be opened: no desktop, or SDL cannot reach it.
class WindowUnavailable : public DisplayUnavailable {
public:
    using DisplayUnavailable::DisplayUnavailable;
};

// The reader closed the window: the PC is switched off.
class WindowClosed : public SwitchedOff {};

struct WindowSettings {
    // The adapter the PC starts with, for the first window's size.
    pc::Adapter adapter = pc::Adapter::Vga;
    std::string title = "tavodoc";
    std::filesystem::path fontFolder = kConsoleFonts;
};

class WindowDisplay : public RealTimeLoop {
public:
    // Reads the fonts (FontUnavailable) and opens the window
    // (WindowUnavailable).
    explicit WindowDisplay(const WindowSettings& settings);
    ~WindowDisplay() override;
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;

    // What the tests and benchmarks look at: the picture as scaled up by
    // whole multiples before the smooth scaling, the multiples, and the
    // window's pixels as last presented.
    Pixels scaledPicture(int& multipleX, int& multipleY);
    Pixels windowPixels();
    const PictureFormat& pictureFormat() const { return picture_.format(); }
    void resizeWindow(int width, int height);
    std::pair<int, int> windowSize() const;
    std::string title() const;
    bool fullScreen() const;
    std::uint64_t framesPresented() const { return framesPresented_; }
    PresentationPath path() const { return path_; }
    // SDL's number for the window.
    std::uint32_t windowId() const;

private:
    struct Sdl;

    bool takeInput(pc::Machine& machine, std::int64_t now) override;
    void present(pc::Machine& machine, std::int64_t now) override;
    // The blink's next turn, and the next mouse report.
    std::int64_t nextDue(std::int64_t now) override;
    void wait(int millis) override;

    // Returns whether the event reached the machine.
    bool handleEvent(pc::Machine& machine, const SDL_Event& event);
    // Hands the gathered mouse motion to the driver when a report is due.
    bool reportMotion(pc::Machine& machine, std::int64_t now);
    bool motionPending() const;
    // Lets go of held buttons that SDL no longer sees held: their release
    // went elsewhere (the pointer left, the focus went).
    bool releaseLostButtons(pc::Machine& machine, std::int64_t now);
    // Alt+Enter. Without a window manager to honour SDL's full screen
    // state on X, the window is made as large as its screen itself.
    void switchFullScreen();
    // What waits until the first frame is up, since each costs the desktop
    // a round trip or the process a thread: the window's least size, and
    // the watch that lets signals end SDL's wait.
    void settleWindow();
    // Waits for what is prepared ahead of the first frame: before anything
    // that uses the picture or the presenter or changes the window.
    void finishPreparing();

    WindowSettings settings_;
    ConsoleFonts fonts_;
    std::unique_ptr<Sdl> sdl_;
    Frame frame_;
    Picture picture_;
    bool recomposite_ = true;
    std::uint64_t framesPresented_ = 0;
    // Mouse motion in mickeys not yet reported, and when the next report
    // may go.
    double motionX_ = 0, motionY_ = 0;
    std::int64_t nextReport_ = 0;
    HeldButtons buttons_;
    // While a button is held, when SDL's own button state is next asked.
    std::int64_t nextButtonCheck_ = pc::kNoDeadline;
    bool focusLost_ = false;
    PresentationPath path_ = PresentationPath::Renderer;
    std::unique_ptr<Presenter> presenter_;
    // Prepares the presenter for the first frame while the PC starts
    // (Presenter::prepare).
    std::jthread preparing_;
    bool onX_ = false;
    bool ownFullScreen_ = false;
    int restoreX_ = 0, restoreY_ = 0, restoreWidth_ = 0, restoreHeight_ = 0;
    bool dropNextText_ = false;
};

}  // namespace host::window
