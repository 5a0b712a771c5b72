#pragma once
// A copy of what the screen shows, cell by cell, and the ways the fuzzers
// compare it. Rows and columns count from 1.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/video.h"

namespace fuzz {

struct Cell {
    std::uint8_t character = 0;
    std::uint8_t attribute = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class Screen {
public:
    explicit Screen(const pc::Video& video);

    int rows() const { return rows_; }
    const Cell& at(int row, int column) const;
    Cell& at(int row, int column);
    std::string text(int row, int column, int count) const;
    friend bool operator==(const Screen&, const Screen&) = default;

private:
    int rows_;
    std::vector<Cell> cells_;
};

// The characters of a row from a column, read straight from video memory.
std::string textAt(const pc::Video& video, int row, int column, int count);

// The first cell where the two differ, as "row,column: was ... now ...", or
// "" when they are the same. Cells for which `ignore` holds are skipped.
std::string firstDifference(const Screen& before, const Screen& after,
                            const std::function<bool(int row, int column)>& ignore = {});

// The top bar in its normal look: half blocks at both ends, the title
// centred, all in black on cyan. Returns what differs, or "".
std::string titleBarFault(const Screen& screen, std::string_view title);

}  // namespace fuzz
