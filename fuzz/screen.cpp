#include "screen.h"

#include <cstdio>

namespace fuzz {

Screen::Screen(const pc::Video& video)
    : rows_(video.rows()),
      cells_(static_cast<std::size_t>(rows_ * pc::Video::kColumns))
{
    for (int row = 1; row <= rows_; ++row) {
        for (int column = 1; column <= pc::Video::kColumns; ++column) {
            at(row, column) = {video.character(row - 1, column - 1), video.attribute(row - 1, column - 1)};
        }
    }
}

const Cell& Screen::at(int row, int column) const
{
    return cells_[static_cast<std::size_t>((row - 1) * pc::Video::kColumns + column - 1)];
}

Cell& Screen::at(int row, int column)
{
    return cells_[static_cast<std::size_t>((row - 1) * pc::Video::kColumns + column - 1)];
}

std::string Screen::text(int row, int column, int count) const
{
    std::string out;
    for (int c = column; c < column + count && c <= pc::Video::kColumns; ++c)
        out.push_back(static_cast<char>(at(row, c).character));
    return out;
}

std::string textAt(const pc::Video& video, int row, int column, int count)
{
    std::string out;
    for (int c = column; c < column + count && c <= pc::Video::kColumns; ++c)
        out.push_back(static_cast<char>(video.character(row - 1, c - 1)));
    return out;
}

namespace {

std::string describe(const Cell& cell)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02X/%02X", cell.character, cell.attribute);
    return text;
}

}  // namespace

std::string firstDifference(const Screen& before, const Screen& after, const std::function<bool(int, int)>& ignore)
{
    if (before.rows() != after.rows())
        return "rows " + std::to_string(before.rows()) + " became " + std::to_string(after.rows());
    for (int row = 1; row <= before.rows(); ++row) {
        for (int column = 1; column <= pc::Video::kColumns; ++column) {
            if (ignore && ignore(row, column)) continue;
            if (before.at(row, column) == after.at(row, column)) continue;
            return std::to_string(row) + "," + std::to_string(column) + ": was " + describe(before.at(row, column)) +
                   " now " + describe(after.at(row, column)) + " (character/attribute)";
        }
    }
    return {};
}

std::string titleBarFault(const Screen& screen, std::string_view title)
{
    constexpr std::uint8_t kBar = 0x30;  // black on cyan
    const int first = 40 - static_cast<int>(title.size()) / 2;
    for (int column = 1; column <= pc::Video::kColumns; ++column) {
        std::uint8_t character = ' ';
        if (column == 1) character = 221;
        if (column == 80) character = 222;
        if (column >= first && column < first + static_cast<int>(title.size()))
            character = static_cast<std::uint8_t>(title[static_cast<std::size_t>(column - first)]);
        const Cell expected{character, kBar};
        if (!(screen.at(1, column) == expected)) {
            return "top bar column " + std::to_string(column) + " is " + describe(screen.at(1, column)) + ", not " +
                   describe(expected);
        }
    }
    return {};
}

}  // namespace fuzz
