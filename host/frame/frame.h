#pragma once
// One frame: what the PC's screen shows, copied from the video adapter —
// the cells of the rows in use, the 16 colours as the palette and DAC make
// them, the blink setting, the border colour, the cursor and the geometry —
// and what changed since the frame before. Every display draws from it.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

#include "pc/adapter.h"
#include "pc/video.h"

namespace host {

struct FrameCursor {
    int row = 0;
    int column = 0;
    std::uint8_t start = 0;
    std::uint8_t end = 0;
    bool visible = false;
    friend bool operator==(const FrameCursor&, const FrameCursor&) = default;
};

// How the picture is built: a change here changes every cell's place.
struct FrameGeometry {
    pc::Adapter adapter = pc::Adapter::Vga;
    int mode = 3;
    int rows = 25;
    int scanLines = 400;
    int fontHeight = 16;
    bool monochrome() const { return mode == 7; }
    friend bool operator==(const FrameGeometry&, const FrameGeometry&) = default;
};

// Rows top to bottom whose contents moved by `lines` rows: up when
// positive, down when negative. The rows it leaves behind are redrawn.
struct RowScroll {
    int top = 0;
    int bottom = 0;
    int lines = 0;
    friend bool operator==(const RowScroll&, const RowScroll&) = default;
};

struct FrameChanges {
    bool geometry = false;
    bool palette = false;
    bool blink = false;
    bool border = false;
    bool cursor = false;
    // Applied before the rows are drawn.
    std::optional<RowScroll> scroll;
    // The rows to draw once the scroll is done.
    std::bitset<pc::Video::kMaxRows> rows;

    // Every cell may look different: draw the whole screen anew.
    bool redrawAll() const { return geometry || palette || blink; }
    bool any() const { return redrawAll() || border || cursor || scroll || rows.any(); }
};

class Frame {
public:
    using Row = std::array<std::uint16_t, pc::Video::kColumns>;

    // Copies what the adapter shows now and reports how it differs from
    // the frame before. The first update reports everything.
    FrameChanges update(const pc::Video& video);
    // The next update reports everything, as if nothing had been shown.
    void invalidate() { valid_ = false; }

    const FrameGeometry& geometry() const { return geometry_; }
    int rows() const { return geometry_.rows; }
    // A cell: character in the low byte, attribute in the high byte.
    std::uint16_t cell(int row, int column) const { return cells_[static_cast<std::size_t>(row)][column]; }
    std::uint8_t character(int row, int column) const { return static_cast<std::uint8_t>(cell(row, column)); }
    std::uint8_t attribute(int row, int column) const { return static_cast<std::uint8_t>(cell(row, column) >> 8); }
    const Row& row(int index) const { return cells_[static_cast<std::size_t>(index)]; }
    pc::Rgb colour(int index) const { return colours_[static_cast<std::size_t>(index & 15)]; }
    bool blink() const { return blink_; }
    std::uint8_t borderColour() const { return border_; }
    const FrameCursor& cursor() const { return cursor_; }

private:
    std::optional<RowScroll> findScroll(const std::array<Row, pc::Video::kMaxRows>& before) const;

    bool valid_ = false;
    std::uint64_t videoChange_ = 0;
    FrameGeometry geometry_;
    std::array<Row, pc::Video::kMaxRows> cells_{};
    std::array<pc::Rgb, 16> colours_{};
    bool blink_ = true;
    std::uint8_t border_ = 0;
    FrameCursor cursor_;
};

}  // namespace host
