/*
 * Keeps the screen as an array of pixels and redraws the rows that need it. draw() collects those
 * rows in a bit set, from the frame's changes, a new format, a turned blink phase and the cursor's
 * old and new rows. It then moves scrolled pixels, draws the collected rows and puts the cursor on
 * top. Format, phase and cursor are remembered from one draw to the next, so the changes passed in
 * must be relative to the frame drawn before. prepare() belongs before the first draw, as it
 * blackens the pixels.
 */
#include "host/window/picture.h"

#include <algorithm>
#include <cstring>

#include "host/frame/monochrome.h"

namespace host::window {

namespace {

constexpr std::uint32_t kBlack = 0xFF000000;
// A monochrome monitor's intensities, in its green-grey phosphor.
constexpr std::uint32_t kMonoDim = 0xFF475C4D;
constexpr std::uint32_t kMonoNormal = 0xFF8FB89A;
constexpr std::uint32_t kMonoBright = 0xFFDDFFE4;
constexpr int kTextBlinkFrames = 16, kCursorBlinkFrames = 8;

// Both kinds of monitor come down to this, so the drawing of dots is the same for them.
struct Look {
    std::uint32_t foreground = kBlack;
    std::uint32_t background = kBlack;
    bool underline = false;
    bool blinks = false;
};

std::uint32_t phosphorOf(int shade)
{
    switch (shade) {
    case 15: return kMonoBright;
    case 7: return kMonoNormal;
    case 8: return kMonoDim;
    default: return kBlack;
    }
}

Look monoLook(const Frame& frame, std::uint8_t attribute)
{
    const auto cell = monochromeCell(frame, attribute);
    return Look{phosphorOf(cell.foreground), phosphorOf(cell.background), cell.underline, cell.blinks};
}

Look colourLook(const Frame& frame, std::uint8_t attribute)
{
    Look look;
    look.foreground = pixelOf(frame.colour(attribute & 15));
    // With blinking on, bit 7 is the blink flag and three bits are left for the background: 9Eh is
    // a blinking 14 on 1. With it off, the same attribute is a steady 14 on 9.
    look.background = pixelOf(frame.colour(frame.blink() ? attribute >> 4 & 7 : attribute >> 4));
    look.blinks = frame.blink() && (attribute & 0x80);
    return look;
}

bool nineDots(pc::Adapter adapter)
{
    switch (adapter) {
    case pc::Adapter::Vga:
    case pc::Adapter::VgaMono:
    case pc::Adapter::EgaMono:
    case pc::Adapter::Mda:
    case pc::Adapter::Hercules: return true;
    default: return false;
    }
}

// The rate sets the pace of blinking: 16 frames last about 229 ms at 70 Hz and 320 ms at 50 Hz.
int refreshOf(pc::Adapter adapter)
{
    switch (adapter) {
    case pc::Adapter::Vga:
    case pc::Adapter::VgaMono:
    case pc::Adapter::Mcga: return 70;
    case pc::Adapter::Ega:
    case pc::Adapter::Cga: return 60;
    default: return 50;
    }
}

// Whole frames completed, multiplied before dividing so that no fraction is lost early: 100000
// microseconds at 70 Hz are 7 frames.
std::int64_t framesAt(int refreshHz, std::int64_t micros) { return micros * refreshHz / 1000000; }

}  // namespace

PictureFormat pictureFormat(const FrameGeometry& geometry)
{
    PictureFormat format;
    format.cellWidth = nineDots(geometry.adapter) ? 9 : 8;
    format.dots = format.cellWidth * pc::Video::kColumns;
    format.lines = geometry.scanLines;
    format.refreshHz = refreshOf(geometry.adapter);
    return format;
}

BlinkPhase blinkPhaseAt(int refreshHz, std::int64_t micros)
{
    const auto frames = framesAt(refreshHz, micros);
    // Even stretches are on, odd ones off. At frame 20 the text is off (20 / 16 = 1) and the
    // cursor on (20 / 8 = 2).
    return BlinkPhase{frames / kTextBlinkFrames % 2 == 0, frames / kCursorBlinkFrames % 2 == 0};
}

std::int64_t nextBlinkTurn(int refreshHz, std::int64_t micros)
{
    // Text turns at multiples of 16 frames, which are cursor turns too, so stepping by 8 finds
    // both. From time 0 at 70 Hz the next turn is frame 8, at 114286 microseconds.
    const auto turn = (framesAt(refreshHz, micros) / kCursorBlinkFrames + 1) * kCursorBlinkFrames;
    // The first microsecond at which the frame count reaches the turn.
    return (turn * 1000000 + refreshHz - 1) / refreshHz;
}

std::uint32_t pixelOf(pc::Rgb colour)
{
    // Six bits become eight by repeating the top two at the bottom, so that full intensity stays
    // full: 3Fh gives FFh, 20h gives 82h.
    auto eight = [](std::uint8_t six) { return static_cast<std::uint32_t>((six & 63) << 2 | (six & 63) >> 4); };
    return 0xFF000000 | eight(colour.r) << 16 | eight(colour.g) << 8 | eight(colour.b);
}

std::pair<int, int> cursorLines(const FrameGeometry& geometry, std::uint8_t start, std::uint8_t end)
{
    int first = start & 0x1F, last = end & 0x1F;
    const int bottom = geometry.fontHeight - 1;
    const bool emulates = geometry.adapter == pc::Adapter::Ega || geometry.adapter == pc::Adapter::Vga ||
                          geometry.adapter == pc::Adapter::Mcga || geometry.adapter == pc::Adapter::EgaMono ||
                          geometry.adapter == pc::Adapter::VgaMono;
    if (emulates && geometry.fontHeight > 8 && first <= 7 && last <= 7 && first <= last && last > 3) {
        // Lines near the bottom of an 8-line cell stay at the bottom of
        // the taller one; a cursor from the top down keeps its top.
        if (first + 2 < last) {
            if (first > 2) first = (bottom + 1) / 2;
            last = bottom;
        } else {
            first = first - last + bottom;
            last = bottom;
            if (bottom > 12) --first, --last;
        }
    }
    // An end below the cell is cut to its bottom line. A start after the end comes out as it is,
    // which callers take as no cursor.
    return {first, std::min(last, bottom)};
}

void Picture::prepare(const PictureFormat& format)
{
    // drawn_ and format_ stay as they are, so the first draw() still redraws all rows.
    pixels_.assign(static_cast<std::size_t>(format.dots * format.lines), kBlack);
}

bool Picture::draw(const Frame& frame, const FrameChanges& changes, BlinkPhase phase)
{
    std::bitset<pc::Video::kMaxRows> rows = changes.rows;
    const auto format = pictureFormat(frame.geometry());
    if (!drawn_ || changes.geometry || format != format_) {
        const auto size = static_cast<std::size_t>(format.dots * format.lines);
        // Before the first draw the pixels are black from prepare(), if in
        // this size; otherwise they are made so now.
        if (drawn_ || pixels_.size() != size) pixels_.assign(size, kBlack);
        format_ = format;
        for (int r = 0; r < frame.rows(); ++r) rows.set(static_cast<std::size_t>(r));
    }
    drawn_ = true;
    border_ = frame.geometry().monochrome() ? kBlack : pixelOf(frame.colour(frame.borderColour()));

    blinkingText_ = false;
    if (frame.blink()) {
        for (int r = 0; r < frame.rows() && !blinkingText_; ++r) {
            // 8000h in a cell is the blink bit of its attribute.
            for (const auto cell : frame.row(r)) blinkingText_ = blinkingText_ || (cell & 0x8000);
        }
    }
    const auto& cursor = frame.cursor();
    const auto [first, last] = cursorLines(frame.geometry(), cursor.start, cursor.end);
    cursorShown_ = cursor.visible && first <= last && cursor.row < frame.rows();

    // Which rows hold blinking text is not remembered, so a turn of the text phase redraws them
    // all.
    if (phase.text != phase_.text && blinkingText_) {
        for (int r = 0; r < frame.rows(); ++r) rows.set(static_cast<std::size_t>(r));
    }
    if (changes.cursor || (cursorShown_ && phase.cursor != phase_.cursor)) {
        // The rows the cursor leaves and enters.
        for (const int r : {cursor_.row, cursor.row}) {
            if (r < frame.rows()) rows.set(static_cast<std::size_t>(r));
        }
    }
    const bool changed = rows.any() || changes.any();
    // Stored only now: the comparisons above need the phase and cursor of the previous draw.
    phase_ = phase;
    cursor_ = cursor;

    const int fontHeight = frame.geometry().fontHeight;
    const std::size_t rowPixels = static_cast<std::size_t>(format_.dots * fontHeight);
    if (const auto& s = changes.scroll; s && !changes.redrawAll()) {
        const auto from = static_cast<std::size_t>(std::max(s->top, s->top + s->lines));
        const auto to = static_cast<std::size_t>(std::max(s->top, s->top - s->lines));
        const auto count = static_cast<std::size_t>(s->bottom - s->top + 1 - std::abs(s->lines));
        std::memmove(&pixels_[to * rowPixels], &pixels_[from * rowPixels], count * rowPixels * sizeof pixels_[0]);
    }
    for (int r = 0; r < frame.rows(); ++r) {
        if (rows.test(static_cast<std::size_t>(r))) drawRow(frame, r, phase);
    }
    // Drawing a row wipes the cursor from it, so the cursor is put back after its row. If the row
    // was not redrawn, the cursor is still there.
    if (cursorShown_ && rows.test(static_cast<std::size_t>(cursor.row))) drawCursor(frame, phase);
    return changed;
}

void Picture::drawRow(const Frame& frame, int row, BlinkPhase phase)
{
    const auto& font = fonts_.forHeight(frame.geometry().fontHeight);
    const int height = frame.geometry().fontHeight;
    const int width = format_.cellWidth;
    const bool monochrome = frame.geometry().monochrome();
    for (int column = 0; column < pc::Video::kColumns; ++column) {
        const std::uint8_t code = frame.character(row, column);
        const std::uint8_t attribute = frame.attribute(row, column);
        const Look look = monochrome ? monoLook(frame, attribute) : colourLook(frame, attribute);
        const bool hidden = look.blinks && !phase.text;
        // Line and block characters carry their eighth dot into the ninth.
        const bool joins = code >= 0xC0 && code <= 0xDF;
        const std::uint8_t* glyph = font.glyph(code);
        for (int line = 0; line < height; ++line) {
            // A cell taller than its font repeats the font's last line. A hidden character has no
            // dots but keeps its background.
            int bits = hidden ? 0 : glyph[std::min(line, font.height() - 1)];
            // From here the dots are nine bits, the leftmost at 100h. A line FFh becomes 1FFh in a
            // joining character and 1FEh in others, whose ninth dot stays blank. In cells 8 dots
            // wide the loop below stops before the ninth.
            if (look.underline && !hidden && line == height - 1)
                bits = 0x1FF;
            else
                bits = bits << 1 | (joins ? bits & 1 : 0);
            auto* p = &pixels_[static_cast<std::size_t>((row * height + line) * format_.dots + column * width)];
            for (int dot = 0; dot < width; ++dot) p[dot] = bits & (0x100 >> dot) ? look.foreground : look.background;
        }
    }
}

void Picture::drawCursor(const Frame& frame, BlinkPhase phase)
{
    // In the off phase the row just drawn already shows the bare cell.
    if (!phase.cursor) return;
    const auto& cursor = frame.cursor();
    const auto [first, last] = cursorLines(frame.geometry(), cursor.start, cursor.end);
    const std::uint8_t attribute = frame.attribute(cursor.row, cursor.column);
    const Look look = frame.geometry().monochrome() ? monoLook(frame, attribute) : colourLook(frame, attribute);
    // A cursor on a cell that shows nothing still shows, in normal text.
    const std::uint32_t normal = frame.geometry().monochrome() ? kMonoNormal : pixelOf(frame.colour(7));
    const std::uint32_t colour = look.foreground != look.background ? look.foreground : normal;
    const int height = frame.geometry().fontHeight;
    for (int line = first; line <= last; ++line) {
        auto* p = &pixels_[static_cast<std::size_t>((cursor.row * height + line) * format_.dots +
                                                    cursor.column * format_.cellWidth)];
        // A solid bar as wide as the cell, ninth dot included, over the character's own dots.
        std::fill_n(p, format_.cellWidth, colour);
    }
}

}  // namespace host::window
