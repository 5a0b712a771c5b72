/*
 * Browser events enter through the small methods and leave through deliver, which the display
 * calls. Keys and buttons queue one by one, while motion and wheel steps add up in the same two
 * sums, so many small moves become one report.
 */
#include "host/web/page_input.h"

#include <cmath>

#include "pc/machine.h"

namespace host::web {

DomKeyOutcome PageInput::keyDown(const DomKey& key)
{
    const auto outcome = domKeyOutcome(key);
    if (outcome.kind == DomKeyOutcome::Kind::Key) events_.emplace_back(outcome.key);
    if (outcome.kind == DomKeyOutcome::Kind::PrintScreen) events_.emplace_back(PrintScreen{});
    return outcome;
}

void PageInput::mouseMoved(double x, double y, double boxWidth, double boxHeight, int rows)
{
    // A box without size would make the divisions below yield infinity or NaN, which would then
    // stay in the sums.
    if (boxWidth <= 0 || boxHeight <= 0) return;
    motionX_ += x * pc::Mouse::kMickeysPerColumn * pc::Video::kColumns / boxWidth;
    motionY_ += y * pc::Mouse::kMickeysPerRow * rows / boxHeight;
}

void PageInput::buttons(std::uint16_t mask) { events_.emplace_back(Buttons{mask}); }

void PageInput::wheel(int steps) { motionY_ -= steps * pc::Mouse::kMickeysPerRow; }

bool PageInput::motionPending() const { return std::abs(motionX_) >= 1 || std::abs(motionY_) >= 1; }

// With motion pending this may lie in the past, which means a report is due at once.
std::int64_t PageInput::nextReport() const { return motionPending() ? nextReport_ : pc::kNoDeadline; }

bool PageInput::waiting(std::int64_t now) const { return !events_.empty() || nextReport() <= now; }

bool PageInput::deliver(pc::Machine& machine, std::int64_t now)
{
    bool delivered = !events_.empty();
    for (; !events_.empty(); events_.pop_front()) {
        const auto& event = events_.front();
        if (const auto* key = std::get_if<pc::BiosKey>(&event)) machine.keyPressed(*key);
        if (std::holds_alternative<PrintScreen>(event)) machine.printScreenPressed();
        if (const auto* buttons = std::get_if<Buttons>(&event)) machine.mouseButtons(buttons->mask);
    }
    if (motionPending() && now >= nextReport_) {
        // The cast cuts towards zero, so the remainder keeps its sign: 2.7 reports 2 and leaves
        // 0.7, -1.5 reports -1 and leaves -0.5.
        const int right = static_cast<int>(motionX_), down = static_cast<int>(motionY_);
        // Fractions of a mickey wait for the next report.
        motionX_ -= right;
        motionY_ -= down;
        machine.mouseMoved(right, down);
        nextReport_ = now + kReportMicros;
        delivered = true;
    }
    return delivered;
}

}  // namespace host::web
