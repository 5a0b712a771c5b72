#include "colour_model.h"

#include <algorithm>
#include <string>
#include <utility>

namespace fuzz {

namespace {

constexpr char kEsc = 27;
// Any code the table has no entry for.
constexpr int kNoEntry = -1;

void applyCode(int code, int& fore, int& back)
{
    // PC colours of the ANSI colours black, red, green, brown, blue, magenta, cyan, grey.
    static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (code == 0 || code == 27) {
        fore = 7;
        back = 0;
    } else if (code == 1) {
        fore |= 8;
    } else if (code == 2 || code == 22) {
        fore &= 247;
    } else if (code == 3 || code == 4) {
        fore = 1;
    } else if (code == 5 || code == 6) {
        fore |= 16;
    } else if (code == 7) {
        std::swap(fore, back);
    } else if (code == 8) {
        fore = back;
    } else if (code == 24) {
        fore = 7;
    } else if (code == 25) {
        fore &= 239;
    } else if (code >= 30 && code <= 37) {
        fore = (fore & 248) | kPc[code - 30];
    } else if (code >= 40 && code <= 47) {
        back = kPc[code - 40];
    }
}

std::size_t sequenceStart(std::string_view text, std::size_t from)
{
    for (std::size_t i = from; i + 1 < text.size(); ++i) {
        if (text[i] == kEsc && text[i + 1] == '[') return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::uint8_t attributeOf(int fore, int back)
{
    return static_cast<std::uint8_t>((fore & 15) + 16 * (back & 7) + ((fore & 16) ? 128 : 0));
}

int codeOf(std::string_view piece)
{
    std::size_t i = 0;
    while (i < piece.size() && piece[i] == ' ') ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    long value = 0;
    bool digits = false;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        digits = true;
        value = std::min(value * 10 + (piece[i] - '0'), 100000L);
    }
    if (!digits) return 0;
    if ((negative && value != 0) || value > 32767) return kNoEntry;
    return static_cast<int>(value);
}

std::uint8_t sequenceColour(std::string_view parameters)
{
    int fore = 0, back = 0;
    for (;;) {
        const auto semicolon = parameters.find(';');
        applyCode(codeOf(parameters.substr(0, semicolon)), fore, back);
        if (semicolon == std::string_view::npos) break;
        parameters.remove_prefix(semicolon + 1);
    }
    return attributeOf(fore, back);
}

PaintedRow paintLine(std::string_view line, std::uint8_t startAttribute)
{
    PaintedRow row;
    const std::string work = '\xFF' + std::string(line);
    std::uint8_t colour = startAttribute;
    int column = PaintedRow::kFirstColumn;
    auto write = [&](std::string_view text) {
        for (const char c : text) {
            if (column > PaintedRow::kLastColumn) return;
            row.cells[static_cast<std::size_t>(column++ - PaintedRow::kFirstColumn)] = {static_cast<std::uint8_t>(c),
                                                                                        colour};
        }
    };

    std::size_t at = 0;
    for (auto esc = sequenceStart(work, at); esc != std::string_view::npos; esc = sequenceStart(work, at)) {
        const auto m = work.find('m', esc);
        if (m == std::string::npos) break;
        write(std::string_view(work).substr(at, esc - at));
        colour = sequenceColour(std::string_view(work).substr(esc + 2, m - esc - 2));
        at = m + 1;
    }
    write(std::string_view(work).substr(at));
    write(std::string(PaintedRow::kLastColumn, ' '));
    row.colourAfter = colour;
    return row;
}

}  // namespace fuzz
