#include "text_window_model.h"

#include <algorithm>
#include <cstdio>

namespace fuzz {

namespace {

constexpr std::uint8_t kGrey = 0x07;
constexpr int kFirstRow = 2;

std::string cellFault(int row, int column, const Cell& got, const PaintedCell& want, const std::string& what)
{
    char text[96];
    std::snprintf(text, sizeof text, "row %d column %d shows %02X/%02X, not %02X/%02X of ", row, column, got.character,
                  got.attribute, want.character, want.attribute);
    return text + what;
}

}  // namespace

TextWindowModel::TextWindowModel(const std::vector<std::string>& store, int screenRows, int linesShown)
    : store_(store),
      rows_(static_cast<std::size_t>(screenRows - 2))
{
    const int shown = std::min(linesShown, static_cast<int>(rows_.size()));
    for (int k = 0; k < shown; ++k) rows_[static_cast<std::size_t>(k)] = paint(k + 1, kGrey);
}

TextWindowModel::Row TextWindowModel::paint(int line, std::uint8_t colour) const
{
    return {line, paintLine(store_[static_cast<std::size_t>(line)], colour)};
}

void TextWindowModel::repaint(int topLine)
{
    std::uint8_t colour = kGrey;
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        rows_[k] = paint(topLine + static_cast<int>(k), colour);
        colour = rows_[k].painted.colourAfter;
    }
}

void TextWindowModel::lineFurther(int topLine)
{
    std::rotate(rows_.begin(), rows_.begin() + 1, rows_.end());
    rows_.back() = paint(topLine + static_cast<int>(rows_.size()) - 1, kGrey);
}

void TextWindowModel::lineBack(int topLine)
{
    std::rotate(rows_.rbegin(), rows_.rbegin() + 1, rows_.rend());
    rows_.front() = paint(topLine, kGrey);
}

void TextWindowModel::resize(int screenRows, int topLine)
{
    rows_.assign(static_cast<std::size_t>(screenRows - 2), Row{});
    repaint(topLine);
}

std::string TextWindowModel::fault(const Screen& screen) const
{
    const PaintedCell blank{' ', kGrey};
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const auto& row = rows_[k];
        const int screenRow = kFirstRow + static_cast<int>(k);
        const std::string what = row.line == 0 ? "a blank row" : "line " + std::to_string(row.line);
        for (int column = PaintedRow::kFirstColumn; column <= 79; ++column) {
            const bool painted = row.line != 0 && column <= PaintedRow::kLastColumn;
            const auto& want = painted ? row.painted.at(column) : blank;
            const auto& got = screen.at(screenRow, column);
            if (got.character != want.character || got.attribute != want.attribute)
                return cellFault(screenRow, column, got, want, what);
        }
    }
    return {};
}

}  // namespace fuzz
