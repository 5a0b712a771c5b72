/*
 * Turns a frame's cells into UTF-8 lines, dropping attributes and trailing blanks.
 */
#include "host/frame/screen_text.h"

#include "host/frame/cp437.h"

namespace host {

std::string rowText(const Frame& frame, int row)
{
    std::string text;
    for (int column = 0; column < pc::Video::kColumns; ++column)
        appendUtf8(text, cp437ToUnicode(frame.character(row, column)));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::vector<std::string> screenText(const Frame& frame)
{
    std::vector<std::string> lines;
    // Empty rows are kept at first, so that blank lines between texts survive.
    for (int row = 0; row < frame.rows(); ++row) lines.push_back(rowText(frame, row));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace host
