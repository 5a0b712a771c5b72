#pragma once
// The page's display: the emulated PC on a canvas. The text screen is drawn
// dot for dot as the window draws it, and only the scan lines that changed
// go to the canvas; the page scales it to a 4:3 box with the border colour
// around it. Keys, mouse and wheel come from the page's input. A wait
// returns to the browser until input, a blink turn, a mouse report or the
// program's deadline, so an idle page costs nothing; while the program
// works the page is given a moment every frame to take input and show.

#include <cstdint>
#include <vector>

#include "host/frame/frame.h"
#include "host/loop/real_time_loop.h"
#include "host/web/page.h"
#include "host/web/page_input.h"
#include "host/web/page_speaker.h"
#include "host/window/console_fonts.h"
#include "host/window/picture.h"

namespace host::web {

class PageDisplay : public RealTimeLoop {
public:
    // How long the PC may work before the page gets a moment.
    static constexpr std::int64_t kBreathMicros = 16000;

    PageDisplay(Page& page, const window::ConsoleFonts& fonts);

    PageInput& input() { return input_; }
    // The speaker whose last samples wait for their moment with the display.
    void attach(PageSpeaker& speaker) { speaker_ = &speaker; }
    // The screen as last presented.
    const Frame& frame() const { return frame_; }
    // The page ends the run (another document comes): the next pass
    // switches the PC off.
    void switchOff() { switchedOff_ = true; }
    // Shows the screen the program left behind it.
    void showLast(pc::Machine& machine) { present(machine, now()); }

protected:
    bool takeInput(pc::Machine& machine, std::int64_t now) override;
    void present(pc::Machine& machine, std::int64_t now) override;
    std::int64_t nextDue(std::int64_t now) override;
    void wait(int millis) override;

private:
    Page& page_;
    PageInput input_;
    Frame frame_;
    window::Picture picture_;
    // The picture as the canvas has it, 0xAARRGGBB, and in its RGBA bytes.
    std::vector<std::uint32_t> shown_;
    std::vector<std::uint32_t> rgba_;
    int shownDots_ = 0, shownLines_ = 0;
    std::uint32_t border_ = 0;
    bool borderShown_ = false;
    std::int64_t lastReturn_ = 0;
    bool switchedOff_ = false;
    PageSpeaker* speaker_ = nullptr;
};

}  // namespace host::web
