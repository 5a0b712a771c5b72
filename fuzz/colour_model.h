#pragma once
// How the colour interpreter must paint one document line from column 2 of
// a row: the text between colour sequences in the colour in force, each
// sequence (ESC "[" parameters "m") hidden and defining both colours afresh,
// blanks up to column 77 and nothing past it. Where the rules leave a
// choice, the system's own decisions stand: an ESC "[" with no "m" after it
// starts ordinary text, text before a sequence is cut at column 77 as well,
// a background of 16 or more shows its low three bits, a code beyond 16 bits
// does nothing and a fraction counts as its whole part. Every line thus
// leaves the cursor in column 1 of the next row and a colour in force.

#include <array>
#include <cstdint>
#include <string_view>

namespace fuzz {

struct PaintedCell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0;
    friend bool operator==(const PaintedCell&, const PaintedCell&) = default;
};

struct PaintedRow {
    static constexpr int kFirstColumn = 2, kLastColumn = 77;
    // Columns 2 to 77; the painter leaves every other column of the row alone.
    std::array<PaintedCell, kLastColumn - kFirstColumn + 1> cells{};
    // The colour in force afterwards, as an attribute.
    std::uint8_t colourAfter = 0;

    const PaintedCell& at(int column) const { return cells[static_cast<std::size_t>(column - kFirstColumn)]; }
};

// The attribute for a foreground and background pair of the painter.
std::uint8_t attributeOf(int fore, int back);

// The code a piece of parameter text stands for: the decimal number it
// begins with after blanks, a sign directly before its digits included and
// whatever follows its digits (a fraction, hexadecimal digits, a blank and
// more digits) left out; 0 when the piece begins with no number. A number
// that is negative or beyond 16 bits has no entry in the code table.
int codeOf(std::string_view piece);

// The colour a sequence with this parameter text sets.
std::uint8_t sequenceColour(std::string_view parameters);

PaintedRow paintLine(std::string_view line, std::uint8_t startAttribute);

}  // namespace fuzz
