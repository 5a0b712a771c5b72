#include "host/terminal/size_notice.h"

#include <sstream>

namespace host::terminal {

namespace {

std::vector<std::string> wrap(const std::string& text, int width)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            lines.push_back(line);
            line.clear();
        }
        while (static_cast<int>(word.size()) > width && width > 0) {
            lines.push_back(word.substr(0, static_cast<std::size_t>(width)));
            word.erase(0, static_cast<std::size_t>(width));
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<std::string> sizeNotice(int needColumns, int needRows, int haveColumns, int haveRows)
{
    std::ostringstream text;
    text << "Het venster is te klein. Nodig: " << needColumns << " x " << needRows << " tekens, nu: " << haveColumns
         << " x " << haveRows << ". Maak het venster groter";
    // R takes the viewer back to 25 rows, which may fit.
    if (needRows > 25 && haveColumns >= needColumns) text << " of druk op R voor 25 regels";
    text << ".";
    return wrap(text.str(), haveColumns);
}

}  // namespace host::terminal
