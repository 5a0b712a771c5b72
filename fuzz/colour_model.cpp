#include "colour_model.h"

#include <string>
#include <utility>

namespace fuzz {

namespace {

constexpr char kEsc = 27;
constexpr int kFirstColumn = 2, kLastColumn = 77;

// The code a piece of parameter text stands for: the decimal number it
// begins with after blanks, 0 when it begins with none. Signs, fractions,
// exponents, hexadecimal, blanks inside the number and numbers beyond 16
// bits are left open.
std::optional<int> codeOf(std::string_view piece)
{
    std::size_t i = 0;
    while (i < piece.size() && piece[i] == ' ') ++i;
    if (i < piece.size() && std::string_view("+-.&\t").find(piece[i]) != std::string_view::npos) return std::nullopt;
    long value = 0;
    std::size_t digits = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i, ++digits) {
        value = value * 10 + (piece[i] - '0');
        if (value > 32767) return std::nullopt;
    }
    if (digits == 0) return 0;
    if (i < piece.size() && std::string_view(".eEdD").find(piece[i]) != std::string_view::npos) return std::nullopt;
    std::size_t after = i;
    while (after < piece.size() && piece[after] == ' ') ++after;
    if (after > i && after < piece.size() && piece[after] >= '0' && piece[after] <= '9') return std::nullopt;
    return static_cast<int>(value);
}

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

std::optional<std::uint8_t> attributeOf(int fore, int back)
{
    // Backgrounds 8 to 15 show as 0 to 7; 16 and more have no attribute.
    if (back >= 16 || fore < 0 || back < 0) return std::nullopt;
    return static_cast<std::uint8_t>((fore & 15) + 16 * (back & 7) + ((fore & 16) ? 128 : 0));
}

std::optional<std::uint8_t> sequenceColour(std::string_view parameters)
{
    int fore = 0, back = 0;
    for (;;) {
        const auto semicolon = parameters.find(';');
        const auto code = codeOf(parameters.substr(0, semicolon));
        if (!code) return std::nullopt;
        applyCode(*code, fore, back);
        if (semicolon == std::string_view::npos) break;
        parameters.remove_prefix(semicolon + 1);
    }
    return attributeOf(fore, back);
}

PaintedRow paintLine(std::string_view line, std::uint8_t startAttribute)
{
    PaintedRow row;
    const std::string work = '\xFF' + std::string(line);
    std::optional<std::uint8_t> colour = startAttribute;
    int column = kFirstColumn;
    // Text at the cursor in the colour in force; text that lands past the
    // last column the painter fills goes beyond what the rules fix.
    auto write = [&](std::string_view text) {
        for (const char c : text) {
            if (column <= kLastColumn) {
                auto& cell = row.cells[static_cast<std::size_t>(column)];
                cell.character = static_cast<std::uint8_t>(c);
                cell.kind = colour ? ModelCell::Kind::Exact : ModelCell::Kind::CharacterOnly;
                cell.attribute = colour.value_or(0);
            }
            ++column;
        }
    };
    auto leaveOpenFrom = [&](int from) {
        for (int c = from; c <= 79; ++c) row.cells[static_cast<std::size_t>(c)] = {ModelCell::Kind::Free, 0, 0};
    };

    std::size_t at = 0;
    for (auto esc = sequenceStart(work, at); esc != std::string_view::npos; esc = sequenceStart(work, at)) {
        write(std::string_view(work).substr(at, esc - at));
        const auto m = work.find('m', esc);
        if (m == std::string::npos) {
            // A sequence without its "m": the rest of the row is left open.
            leaveOpenFrom(std::min(column, 78));
            return row;
        }
        colour = sequenceColour(std::string_view(work).substr(esc + 2, m - esc - 2));
        at = m + 1;
    }
    if (column > kLastColumn + 1) {
        // More text before the last sequence than the row holds.
        leaveOpenFrom(kLastColumn + 1);
        return row;
    }
    std::string rest = work.substr(at) + std::string(78, ' ');
    write(std::string_view(rest).substr(0, static_cast<std::size_t>(kLastColumn + 1 - column)));
    row.settled = true;
    row.colourAfter = colour;
    return row;
}

}  // namespace fuzz
