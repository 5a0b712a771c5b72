/*
 * Copies the adapter's state into the frame and works out the least a display has to draw. update
 * compares the settings, then the cells, with what it kept from the call before; findScroll looks
 * for rows that merely moved. The rows reported assume that the display has already carried out
 * the scroll.
 */
#include "host/frame/frame.h"

namespace host {

namespace {

// A scroll saves drawing only where it keeps at least this many changed rows.
constexpr int kWorthScrolling = 2;

}  // namespace

FrameChanges Frame::update(const pc::Video& video)
{
    FrameChanges changes;
    // An unchanged count skips the whole copy, unless invalidate has asked for everything.
    if (valid_ && video.changeCount() == videoChange_) return changes;

    const FrameGeometry geometry{video.adapter(), video.mode(), video.rows(), video.scanLines(), video.fontHeight()};
    std::array<pc::Rgb, 16> colours{};
    for (int k = 0; k < 16; ++k) colours[static_cast<std::size_t>(k)] = video.colour(k);
    const FrameCursor cursor{video.cursorRow(), video.cursorColumn(), video.cursorStart(), video.cursorEnd(),
                             video.cursorVisible()};

    changes.geometry = !valid_ || geometry != geometry_;
    changes.palette = !valid_ || colours != colours_;
    changes.blink = !valid_ || video.blink() != blink_;
    changes.border = !valid_ || video.borderColour() != border_;
    changes.cursor = !valid_ || cursor != cursor_;

    // Kept because the cells are overwritten in place, and both findScroll and the row comparison
    // need the old ones.
    const auto before = cells_;
    for (int r = 0; r < geometry.rows; ++r) {
        auto& row = cells_[static_cast<std::size_t>(r)];
        for (int c = 0; c < pc::Video::kColumns; ++c) {
            // An A (0x41) with attribute 7 is stored as 0x0741.
            row[c] = static_cast<std::uint16_t>(video.character(r, c) | video.attribute(r, c) << 8);
        }
    }
    geometry_ = geometry;
    colours_ = colours;
    blink_ = video.blink();
    border_ = video.borderColour();
    cursor_ = cursor;
    videoChange_ = video.changeCount();
    valid_ = true;

    // A scroll would save nothing here, so none is looked for. A change in the number of rows also
    // ends here, as it is part of the geometry.
    if (changes.redrawAll()) {
        for (int r = 0; r < geometry.rows; ++r) changes.rows.set(static_cast<std::size_t>(r));
        return changes;
    }
    // Needs the new geometry and cells in place, as it reads both from the members.
    changes.scroll = findScroll(before);
    for (int r = 0; r < geometry.rows; ++r) {
        // Where the row's contents stand after the scroll, before drawing.
        int from = r;
        if (const auto& s = changes.scroll; s && r >= s->top && r <= s->bottom) {
            from = r + s->lines;
            // Nothing scrolled into this row from inside the region, so it is drawn. With rows 0
            // to 24 moved up by 1, that is row 24.
            if (from < s->top || from > s->bottom) {
                changes.rows.set(static_cast<std::size_t>(r));
                continue;
            }
        }
        if (cells_[static_cast<std::size_t>(r)] != before[static_cast<std::size_t>(from)]) {
            changes.rows.set(static_cast<std::size_t>(r));
        }
    }
    return changes;
}

// The shift of a run of rows that saves the most drawing: rows that now show
// what other rows showed before, and would otherwise be drawn anew.
std::optional<RowScroll> Frame::findScroll(const std::array<Row, pc::Video::kMaxRows>& before) const
{
    const int rows = geometry_.rows;
    auto now = [this](int r) -> const Row& { return cells_[static_cast<std::size_t>(r)]; };
    auto was = [&before](int r) -> const Row& { return before[static_cast<std::size_t>(r)]; };
    int changed = 0;
    for (int r = 0; r < rows; ++r) changed += now(r) != was(r);
    // No scroll can save more rows than have changed.
    if (changed < kWorthScrolling) return std::nullopt;

    std::optional<RowScroll> best;
    // One below the threshold, as a run must beat it. On equal savings the first found stays: the
    // shorter distance, and up before down.
    int bestSaving = kWorthScrolling - 1;
    for (int distance = 1; distance < rows; ++distance) {
        for (const int shift : {distance, -distance}) {
            int runStart = -1, saving = 0;
            // Goes one past the last row so that a run reaching the bottom is closed too.
            for (int r = 0; r <= rows; ++r) {
                const int from = r + shift;
                const bool moved = r < rows && from >= 0 && from < rows && now(r) == was(from);
                if (moved) {
                    if (runStart < 0) runStart = r, saving = 0;
                    // Rows that look the same as before lengthen the run but save nothing.
                    saving += now(r) != was(r);
                    continue;
                }
                if (runStart >= 0 && saving > bestSaving) {
                    bestSaving = saving;
                    const int runEnd = r - 1;
                    // The region takes in the rows the run came from. A run of 0 to 23 with shift
                    // 1 gives rows 0 to 24; a run of 1 to 24 with shift -1 gives the same region.
                    best = shift > 0 ? RowScroll{runStart, runEnd + shift, shift}
                                     : RowScroll{runStart + shift, runEnd, shift};
                }
                runStart = -1;
            }
        }
    }
    return best;
}

}  // namespace host
