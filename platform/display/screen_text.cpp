#include "platform/display/screen_text.h"

#include "platform/display/cp437.h"

namespace pc {

std::string rowText(const Video& video, int row)
{
    std::string text;
    for (int column = 0; column < Video::kColumns; ++column)
        appendUtf8(text, cp437ToUnicode(video.character(row, column)));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::vector<std::string> screenText(const Video& video)
{
    std::vector<std::string> lines;
    for (int row = 0; row < video.rows(); ++row) lines.push_back(rowText(video, row));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace pc
