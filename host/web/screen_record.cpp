/*
 * Builds one JSON object as a string, row by row. A cell's character is turned from its code page
 * 437 code into Unicode and passed through the JSON escaper, its attribute becomes two hex digits,
 * and the cursor closes the object.
 */
#include "host/web/screen_record.h"

#include "host/frame/cp437.h"

namespace host::web {

namespace {

void appendJsonCharacter(std::string& out, char32_t c)
{
    if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
    } else if (c < 0x20) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    } else {
        appendUtf8(out, c);
    }
}

}  // namespace

std::string screenRecord(const Frame& frame)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto& geometry = frame.geometry();
    const auto& cursor = frame.cursor();
    std::string out = "{\"mode\":" + std::to_string(geometry.mode) + ",\"rows\":[";
    for (int row = 0; row < frame.rows(); ++row) {
        out += row == 0 ? "{\"text\":\"" : ",{\"text\":\"";
        for (int column = 0; column < pc::Video::kColumns; ++column)
            appendJsonCharacter(out, cp437ToUnicode(frame.character(row, column)));
        out += "\",\"attributes\":\"";
        for (int column = 0; column < pc::Video::kColumns; ++column) {
            const auto attribute = frame.attribute(row, column);
            // The high half goes first, so 1Eh gives "1E" and the digits of column n start at
            // offset 2n.
            out += kHex[attribute >> 4];
            out += kHex[attribute & 15];
        }
        out += "\"}";
    }
    out += "],\"cursor\":{\"row\":" + std::to_string(cursor.row) + ",\"column\":" + std::to_string(cursor.column) +
           ",\"visible\":" + (cursor.visible ? "true" : "false") + "}}";
    return out;
}

}  // namespace host::web
