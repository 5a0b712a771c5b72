#include "pc/bios.h"

#include <string>

namespace pc {

void biosPrintScreen(const Video& video, Printer& printer)
{
    std::string page = "\r\n";
    for (int row = 0; row < video.rows(); ++row) {
        for (int column = 0; column < Video::kColumns; ++column) {
            const auto ch = video.character(row, column);
            page.push_back(ch == 0 ? ' ' : static_cast<char>(ch));
        }
        page += "\r\n";
    }
    // A printer that fails leaves the screen print unfinished, as on the PC.
    printer.printWhole(page);
}

}  // namespace pc
