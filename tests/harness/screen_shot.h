#pragma once
// The whole screen at one moment: each row's glyphs and attributes. A shot
// reads and writes as a small text file, a golden screen: the rows between
// bars, then a legend of the attributes used and a letter map of them.
// A test compares the screen with its golden file; a difference prints both
// side by side. TAVODOC_UPDATE_GOLDEN=1 writes the files afresh instead,
// to be reviewed by eye before they are committed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/video.h"

namespace testing_pc {

struct ScreenShot {
    // Code page 437 codes and attributes, row by row.
    std::vector<std::vector<std::uint8_t>> characters;
    std::vector<std::vector<std::uint8_t>> attributes;

    static ScreenShot of(const pc::Video& video);
    static std::optional<ScreenShot> parse(const std::string& file);
    std::string serialised() const;
    // Row `row` (from 0) as UTF-8 text.
    std::string rowText(std::size_t row) const;
    friend bool operator==(const ScreenShot&, const ScreenShot&) = default;
};

// Both screens next to each other, rows that differ marked.
std::string sideBySide(const ScreenShot& expected, const ScreenShot& actual);

// Compares with tests/golden/<name>.screen.
::testing::AssertionResult matchesGolden(const ScreenShot& actual, const std::string& name);

// The lines of the message box on the screen, top to bottom, without the
// blanks around them; empty when no box is shown.
std::vector<std::string> messageBoxLines(const pc::Video& video);

}  // namespace testing_pc
