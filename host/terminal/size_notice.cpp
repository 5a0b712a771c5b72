/*
 * Builds a Dutch message giving the size needed and the size at hand, then breaks it into lines
 * for the width available. Words are gathered greedily: one that no longer fits, counting the
 * space before it, starts a new line. The hint about 25 rows is added only when the width
 * suffices, because fewer rows would not help a narrow window.
 */
#include "host/terminal/size_notice.h"

#include <algorithm>

namespace host::terminal {

namespace {

std::vector<std::string> wrap(const std::string& text, int width)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
        const auto end = std::min(text.find(' ', at), text.size());
        std::string word = text.substr(at, end - at);
        at = end;
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            lines.push_back(line);
            line.clear();
        }
        // An overlong word finds `line` empty, as the check above has flushed it, so the pieces
        // stay in order. Width 0 skips the cutting, which would erase nothing and never end.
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
    auto text = "Het venster is te klein. Nodig: " + std::to_string(needColumns) + " x " + std::to_string(needRows) +
                " tekens, nu: " + std::to_string(haveColumns) + " x " + std::to_string(haveRows) +
                ". Maak het venster groter";
    // R takes the viewer back to 25 rows, which may fit.
    if (needRows > 25 && haveColumns >= needColumns) text += " of druk op R voor 25 regels";
    return wrap(text + ".", haveColumns);
}

}  // namespace host::terminal
