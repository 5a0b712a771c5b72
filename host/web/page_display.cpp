/*
 * Draws the PC's screen into a picture, compares it with a copy of what the canvas holds and sends
 * the page only what differs. Control goes back to the browser in takeInput and in wait, and new
 * events or a switch-off can arrive there, so both test switchedOff_ afterwards and leave by
 * throwing SwitchedOff. They share lastReturn_, which spaces the breaths while the program works.
 */
#include "host/web/page_display.h"

#include <algorithm>
#include <cstring>

#include "host/loop/lifecycle.h"
#include "pc/machine.h"

namespace host::web {

namespace {

// 0xAARRGGBB as the bytes R, G, B, A in memory.
std::uint32_t rgbaOf(std::uint32_t argb)
{
    const std::uint32_t r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF, a = argb >> 24;
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                   static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)};
    // Copying the bytes keeps their order in memory on any host: 0xFF102030 becomes 10 20 30 FF.
    std::uint32_t out = 0;
    std::memcpy(&out, bytes, sizeof out);
    return out;
}

}  // namespace

PageDisplay::PageDisplay(Page& page, const window::ConsoleFonts& fonts)
    : RealTimeLoop(std::nullopt, [&page] { return page.micros(); }),
      page_(page),
      picture_(fonts)
{
}

bool PageDisplay::takeInput(pc::Machine& machine, std::int64_t now)
{
    if (now - lastReturn_ >= kBreathMicros) {
        page_.breathe();
        // The breath itself takes time, so the clock is read again; the parameter `now` hides the
        // method of that name, hence `this->`.
        lastReturn_ = this->now();
    }
    if (switchedOff_) throw SwitchedOff();
    if (speaker_) speaker_->catchUp(now);
    return input_.deliver(machine, now);
}

void PageDisplay::present(pc::Machine& machine, std::int64_t now)
{
    const auto changes = frame_.update(machine.video());
    const auto phase = window::blinkPhaseAt(window::pictureFormat(frame_.geometry()).refreshHz, now);
    picture_.draw(frame_, changes, phase);
    const auto& format = picture_.format();
    const auto& pixels = picture_.pixels();
    if (format.dots != shownDots_ || format.lines != shownLines_) {
        shownDots_ = format.dots;
        shownLines_ = format.lines;
        shown_.assign(pixels.size(), ~pixels[0]);
        rgba_.assign(pixels.size(), 0);
    }
    // Runs of scan lines that differ from what the canvas shows.
    const auto width = static_cast<std::size_t>(format.dots);
    int first = -1;
    // Makes one pass more than there are lines, to close a run that reaches the bottom: with 400
    // lines and changes in 398 and 399, pass 400 sends first 398, count 2.
    for (int line = 0; line <= format.lines; ++line) {
        const auto at = static_cast<std::size_t>(line) * width;
        const bool changed = line < format.lines && !std::equal(&pixels[at], &pixels[at] + width, &shown_[at]);
        if (changed) {
            std::copy_n(&pixels[at], width, &shown_[at]);
            std::transform(&pixels[at], &pixels[at] + width, &rgba_[at], rgbaOf);
            if (first < 0) first = line;
        } else if (first >= 0) {
            page_.showLines(reinterpret_cast<const std::uint8_t*>(rgba_.data()), format.dots, format.lines, first,
                            line - first);
            first = -1;
        }
    }
    if (!borderShown_ || picture_.borderPixel() != border_) {
        border_ = picture_.borderPixel();
        borderShown_ = true;
        page_.showBorder(border_);
    }
}

std::int64_t PageDisplay::nextDue(std::int64_t now)
{
    std::int64_t due = input_.nextReport();
    if (speaker_) due = std::min(due, speaker_->nextDue());
    if (picture_.blinks()) due = std::min(due, window::nextBlinkTurn(picture_.format().refreshHz, now));
    return due;
}

void PageDisplay::wait(int millis)
{
    // Input already queued must not lie there until the next wake, so the sleep is skipped.
    if (!switchedOff_ && !input_.waiting(now())) page_.wait(millis);
    lastReturn_ = now();
    if (switchedOff_) throw SwitchedOff();
}

}  // namespace host::web
