#include "tavodoc/document/colour_interpreter.h"

#include <cstdint>
#include <string>

namespace tavodoc {

using pc::TrapState;

namespace {

constexpr char kEsc = '\x1B';
// The painter never writes past this column, so no row spills over.
constexpr int kLastColumn = 77;
// A code that no entry of the table knows.
constexpr Integer kNoCode = -1;

// The decimal number a piece begins with, after blanks; 0 when it begins
// with none. A fraction counts as its whole part; a number too large for a
// 16-bit integer is a code without effect.
Integer codeOf(std::string_view piece)
{
    std::size_t i = 0;
    while (i < piece.size() && piece[i] == ' ') ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) negative = piece[i++] == '-';
    std::int32_t value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        value = value * 10 + (piece[i] - '0');
        if (value > 32768) return kNoCode;
    }
    value = negative ? -value : value;
    if (value > 32767) return kNoCode;
    return static_cast<Integer>(value);
}

// The text written from the cursor column on, cut at the last column.
void writeCut(Context& ctx, std::string_view text)
{
    const int room = kLastColumn + 1 - ctx.pc.pos();
    if (room > 0) ctx.pc.print(text.substr(0, static_cast<std::size_t>(room)));
}

}  // namespace

std::size_t findSequence(std::string_view text, std::size_t from)
{
    for (auto at = text.find(kEsc, from); at != std::string_view::npos; at = text.find(kEsc, at + 1)) {
        if (at + 1 < text.size() && text[at + 1] == '[') return at;
    }
    return std::string_view::npos;
}

void SETANSICOLOR(Integer ANSICODE, Integer& FORE, Integer& BACK)
{
    // PC colour numbers of the ANSI colours black, red, green, yellow, blue,
    // magenta, cyan and white.
    static constexpr Integer kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    switch (ANSICODE) {
    case 0:
    case 27:
        FORE = 7;
        BACK = 0;
        break;
    case 1: FORE = static_cast<Integer>(FORE | 8); break;
    case 2:
    case 22: FORE = static_cast<Integer>(FORE & 247); break;
    case 3:
    case 4: FORE = 1; break;
    case 5:
    case 6: FORE = static_cast<Integer>(FORE | 16); break;
    case 7: std::swap(FORE, BACK); break;
    case 8: FORE = BACK; break;
    case 24: FORE = 7; break;
    case 25: FORE = static_cast<Integer>(FORE & 239); break;
    default:
        if (ANSICODE >= 30 && ANSICODE <= 37) FORE = static_cast<Integer>((FORE & 248) | kPcColour[ANSICODE - 30]);
        if (ANSICODE >= 40 && ANSICODE <= 47) BACK = kPcColour[ANSICODE - 40];
        break;
    }
}

void UPDATECURRENTCOLOR(Context& ctx, std::string_view parameters)
{
    Integer FORE = 0, BACK = 0;
    for (;;) {
        const auto semicolon = parameters.find(';');
        SETANSICOLOR(codeOf(parameters.substr(0, semicolon)), FORE, BACK);
        if (semicolon == std::string_view::npos) break;
        parameters.remove_prefix(semicolon + 1);
    }
    // Blink and reverse together give a background of 16 or more: its low bits show.
    ctx.pc.color(FORE & 31, BACK & 7);
}

void SHOWANSI(Context& ctx, std::string_view line)
{
    std::string work = '\xFF' + std::string(line);
    ctx.pc.keyTrap(TrapState::Stopped);
    std::string_view rest = work;
    for (auto at = findSequence(rest); at != std::string_view::npos; at = findSequence(rest)) {
        const auto end = rest.find('m', at);
        // An unclosed sequence stays in the text, shown as it is.
        if (end == std::string_view::npos) break;
        writeCut(ctx, rest.substr(0, at));
        const auto parameters = rest.substr(at + 2, end - at - 2);
        rest.remove_prefix(end + 1);
        UPDATECURRENTCOLOR(ctx, parameters);
    }
    const int room = kLastColumn + 1 - ctx.pc.pos();
    std::string tail(rest.substr(0, room > 0 ? static_cast<std::size_t>(room) : 0));
    if (room > 0) tail.resize(static_cast<std::size_t>(room), ' ');
    ctx.pc.printLine(tail);
    ctx.pc.keyTrap(TrapState::On);
}

}  // namespace tavodoc
