#pragma once
// The text window as the loader, the painter and the line scroll leave it:
// each row shows a stored line painted from a colour, or is still blank from
// the start, when the loader had fewer lines than rows. A repaint starts
// each row in the colour the row above left; a line scroll moves the rows
// and paints the one that comes into view from grey on black.

#include <string>
#include <vector>

#include "colour_model.h"
#include "screen.h"

namespace fuzz {

class TextWindowModel {
public:
    // The window of a screen of `screenRows` rows after loading, with lines
    // 1 to `linesShown` painted in its first rows.
    TextWindowModel(const std::vector<std::string>& store, int screenRows, int linesShown);

    void repaint(int topLine);
    void lineFurther(int topLine);
    void lineBack(int topLine);
    // A screen of another number of rows, repainted from the top line.
    void resize(int screenRows, int topLine);

    // Where the screen's window differs from the rows, or "".
    std::string fault(const Screen& screen) const;

private:
    struct Row {
        int line = 0;  // 0: still blank
        PaintedRow painted;
    };
    Row paint(int line, std::uint8_t colour) const;

    const std::vector<std::string>& store_;
    std::vector<Row> rows_;
};

}  // namespace fuzz
