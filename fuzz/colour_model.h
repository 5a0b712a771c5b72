#pragma once
// How the colour interpreter must paint one document line from column 2 of
// a row: the text between colour sequences in the colour in force, each
// sequence (ESC "[" parameters "m") hidden and defining both colours afresh,
// blanks up to column 77. Where the rules leave a case open, the cells it
// touches are marked as free instead of guessed.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fuzz {

struct ModelCell {
    enum class Kind {
        Untouched,      // the painter must leave the cell as it was
        Exact,          // character and attribute are fixed
        CharacterOnly,  // the colour in force is one the rules leave open
        Free,           // the rules leave the cell open
    };
    Kind kind = Kind::Untouched;
    std::uint8_t character = 0;
    std::uint8_t attribute = 0;
};

struct PaintedRow {
    // Index 1 to 80: the columns of the row.
    std::array<ModelCell, 81> cells{};
    // Every rule applied: the cursor ends in column 1 of the next row.
    bool settled = false;
    // The colour left in force, when the rules fix it.
    std::optional<std::uint8_t> colourAfter;
};

// The attribute for a foreground and background pair of the painter; none
// when the pair has no attribute.
std::optional<std::uint8_t> attributeOf(int fore, int back);

// The colour a sequence with this parameter text sets; none when the rules
// leave it open.
std::optional<std::uint8_t> sequenceColour(std::string_view parameters);

PaintedRow paintLine(std::string_view line, std::uint8_t startAttribute);

}  // namespace fuzz
