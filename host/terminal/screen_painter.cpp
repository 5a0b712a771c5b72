/*
 * Compares wanted cells with a model of what the terminal shows and appends to out_ the bytes that
 * close the difference. A paint may first move lines, then picks lines by the pen they start with;
 * each line is cut into runs, and a run is written by erasing, repeating or plain glyphs. The
 * model, the pen and the cursor position are updated beside the bytes that change them. Where the
 * terminal's state cannot be told they are left empty or unknown, which forces the next write to
 * set it.
 */
#include "host/terminal/screen_painter.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "host/frame/cp437.h"

namespace host::terminal {

namespace {

// No Unicode character has this value, so it cannot be mistaken for a glyph on the screen.
constexpr char32_t kUnknown = 0xFFFFFFFF;
// Unchanged cells a run of writes may cover again rather than move over.
constexpr int kBridge = 5;
// What a blank does not show. Its foreground it does: a block cursor on
// it takes that colour, as on the PC.
constexpr std::uint8_t kHiddenOnBlanks = kBold | kBlink;

// Underline and reverse do show on a space, so a blank with effects 4 or 8 is not plain, while one
// with 1, 2 or 3 is.
bool plainBlank(const TerminalCell& cell) { return cell.glyph == U' ' && (cell.effects & ~kHiddenOnBlanks) == 0; }

bool sameLook(const TerminalCell& a, const TerminalCell& b)
{
    // A bold space and a normal one in the same colours count as equal, which spares a rewrite.
    if (plainBlank(a) && plainBlank(b)) return a.foreground == b.foreground && a.background == b.background;
    return a == b;
}

// Writing both needs no change of colours or effects.
bool sharePen(const TerminalCell& written, const TerminalCell& next)
{
    // A plain blank can go out under leftover bold or blink, but underline or reverse from the
    // cell before it would show.
    if (plainBlank(next))
        return written.foreground == next.foreground && written.background == next.background &&
               (written.effects & ~kHiddenOnBlanks) == 0;
    return written.foreground == next.foreground && written.background == next.background &&
           written.effects == next.effects;
}

}  // namespace

// The two lengths are measured on caps_, not on the parameter, which has been moved from; this
// works because caps_ is declared, and so initialised, before them. Zero stands for a capability
// the terminal lacks, which writeRun checks separately.
ScreenPainter::ScreenPainter(Capabilities capabilities, bool utf8)
    : caps_(std::move(capabilities)),
      utf8_(utf8),
      shortestErase_(caps_.canEraseCharacters() ? caps_.eraseCharacters(1).size() : 0),
      shortestRepeat_(caps_.canRepeat() ? caps_.repeat('x', 1).size() : 0)
{
}

// Must come before painting, as it gives shown_ its size. The empty pen makes the next usePen
// start from sgr0, and the empty cursor makes the next moveTo send a move.
void ScreenPainter::reset(int lines, int columns)
{
    lines_ = lines;
    columns_ = columns;
    shown_.assign(static_cast<std::size_t>(lines * columns), TerminalCell{kUnknown});
    unknown_ = true;
    pen_.reset();
    cursor_.reset();
    cursorVisible_.reset();
}

bool ScreenPainter::showsAlready(const TerminalCell& shown, const TerminalCell& wanted) const
{
    return shown.glyph != kUnknown && sameLook(shown, wanted);
}

ScreenPainter::Pen ScreenPainter::penFor(const TerminalCell& cell) const
{
    // Nothing shows of a blank's bold or blink: keep the pen's.
    if (plainBlank(cell) && pen_ && (pen_->effects & ~kHiddenOnBlanks) == 0)
        return Pen{cell.foreground, cell.background, pen_->effects};
    // A blank with effects 0 after a bold pen was answered above with effects 1; asking for 0
    // would cost a reset and the colours again.
    return Pen{cell.foreground, cell.background, cell.effects};
}

void ScreenPainter::usePen(const Pen& wanted)
{
    // Going from bold and blinking, 3, to blinking, 2, leaves 3 & ~2 = 1 to remove, so sgr0 goes
    // out, then blink and the colours once more.
    if (pen_ && *pen_ == wanted) return;
    // Effects and the terminal's own colours come back only by a reset.
    const bool reset = !pen_ || (pen_->effects & ~wanted.effects) != 0 ||
                       (wanted.foreground == kOwnColour && pen_->foreground != kOwnColour) ||
                       (wanted.background == kOwnColour && pen_->background != kOwnColour);
    // After a reset the pen is the default one, so a wanted kOwnColour already matches and never
    // reaches the colour sequences below.
    Pen now = reset ? Pen{} : *pen_;
    if (reset) out_ += caps_.sgr0;
    const auto added = static_cast<std::uint8_t>(wanted.effects & ~now.effects);
    if (added & kBold) out_ += caps_.bold;
    if (added & kBlink) out_ += caps_.blink;
    if (added & kUnderline) out_ += caps_.smul;
    if (added & kReverse) out_ += caps_.rev;
    const bool fore = wanted.foreground != now.foreground, back = wanted.background != now.background;
    if (fore && back) {
        out_ += caps_.colours(wanted.foreground, wanted.background);
    } else if (fore) {
        out_ += caps_.foreground(wanted.foreground);
    } else if (back) {
        out_ += caps_.background(wanted.background);
    }
    pen_ = wanted;
}

// Reads pen_, so it must be called after usePen has set the colours for the erase. While the pen
// is unknown the colour left behind cannot be told, and the cells are marked for rewriting.
TerminalCell ScreenPainter::erased() const
{
    if (!caps_.backColourErase) return TerminalCell{};
    if (!pen_) return TerminalCell{kUnknown};
    return TerminalCell{U' ', pen_->foreground, pen_->background, 0};
}

// Without back-colour erase the cleared cells take the terminal's own colours, so only a blank in
// those can be made by erasing.
bool ScreenPainter::erasesTo(const TerminalCell& blank) const
{
    return caps_.backColourErase || (blank.foreground == kOwnColour && blank.background == kOwnColour);
}

void ScreenPainter::moveTo(int line, int column)
{
    // An empty cursor_ equals no position, so an unknown cursor gets a move.
    if (cursor_ == std::make_pair(line, column)) return;
    out_ += caps_.cursorTo(line, column);
    cursor_ = {line, column};
}

void ScreenPainter::writeGlyph(char32_t glyph)
{
    if (utf8_) {
        appendUtf8(out_, glyph);
    } else {
        out_ += glyph < 0x80 ? static_cast<char>(glyph) : '?';
    }
}

void ScreenPainter::paintScreen(const std::vector<TerminalLine>& screen)
{
    if (unknown_) {
        unknown_ = false;
        std::map<std::pair<int, int>, int> blanks;
        for (const auto& line : screen) {
            for (const auto& cell : line) {
                if (plainBlank(cell)) ++blanks[{cell.foreground, cell.background}];
            }
        }
        // Clearing to the commonest blank leaves the fewest blanks to write. On a tie max_element
        // keeps the first, the lowest colour pair in the map's order.
        const auto most = std::max_element(blanks.begin(), blanks.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        const TerminalCell blank{U' ', most == blanks.end() ? kOwnColour : most->first.first,
                                 most == blanks.end() ? kOwnColour : most->first.second, 0};
        if (most != blanks.end() && erasesTo(blank) && !caps_.clear.empty()) {
            // The pen goes first because the clear fills with its colours and erased() reads them
            // afterwards. If nothing is cleared, shown_ keeps its unknown cells and they count as
            // different below.
            usePen(penFor(blank));
            out_ += caps_.clear;
            std::fill(shown_.begin(), shown_.end(), erased());
            cursor_ = {0, 0};
        }
    }
    for (int line = 0; line < lines_ && line < static_cast<int>(screen.size()); ++line) paintLine(line, screen[line]);
}

void ScreenPainter::paintLine(int line, const TerminalLine& cells)
{
    int width = std::min(columns_, static_cast<int>(cells.size()));
    // A glyph in the last cell of a terminal that wraps at once would
    // scroll it: that cell is left as it is.
    if (line == lines_ - 1 && caps_.autoMargins && !caps_.lateWrap) width = std::min(width, columns_ - 1);
    for (int x = 0; x < width;) {
        if (showsAlready(shown(line, x), cells[x])) {
            ++x;
            continue;
        }
        // A run ends where enough cells in a row show what they should, or
        // where the next one would need another pen.
        int end = x + 1;
        // If cells 0 and 4 differ and 1 to 3 are right, the run becomes 0 to 4, rewriting three
        // cells to save a cursor move. A differing cell extends the run whatever its pen; only
        // matching ones are tested with sharePen.
        for (int i = end; i < width && i - end < kBridge; ++i) {
            if (!showsAlready(shown(line, i), cells[i])) {
                end = i + 1;
            } else if (!sharePen(cells[end - 1], cells[i])) {
                break;
            }
        }
        writeRun(line, x, end, cells);
        x = end;
    }
}

void ScreenPainter::writeRun(int line, int from, int to, const TerminalLine& cells)
{
    const int width = std::min(columns_, static_cast<int>(cells.size()));
    moveTo(line, from);
    for (int x = from; x < to;) {
        const auto& cell = cells[x];
        int alike = 1;
        while (x + alike < to && sameLook(cells[x + alike], cell)) ++alike;
        // Counted past the end of the run, up to the margin, because el erases everything to the
        // right and so needs the whole rest of the line to be this blank.
        int blanks = 0;
        if (plainBlank(cell)) {
            while (x + blanks < width && plainBlank(cells[x + blanks]) && sameLook(cells[x + blanks], cell)) ++blanks;
        }
        if (blanks > 0 && erasesTo(cell)) {
            // An el of 3 bytes pays from 4 remaining cells on. It leaves the cursor at x, so
            // cursor_ still holds.
            if (x + blanks == width && !caps_.el.empty() && caps_.el.size() < static_cast<std::size_t>(to - x)) {
                usePen(penFor(cell));
                out_ += caps_.el;
                for (int i = x; i < width; ++i) shown(line, i) = erased();
                return;
            }
            const int count = std::min(blanks, to - x);
            const bool mayErase = caps_.canEraseCharacters() && static_cast<std::size_t>(count) > shortestErase_;
            const auto erase = mayErase ? caps_.eraseCharacters(count) : "";
            const auto move = mayErase && x + count < to ? caps_.cursorTo(line, x + count) : "";
            // Erasing does not advance the cursor, so a move past the gap counts in the cost when
            // more of the run follows: 4 bytes to erase and 6 to move pay only from 11 blanks on.
            if (mayErase && erase.size() + move.size() < static_cast<std::size_t>(count)) {
                usePen(penFor(cell));
                out_ += erase;
                for (int i = x; i < x + count; ++i) shown(line, i) = erased();
                x += count;
                cursor_.reset();
                if (x < to) moveTo(line, x);
                continue;
            }
        }
        const int count = alike;
        usePen(penFor(cell));
        const bool ascii = cell.glyph >= 0x20 && cell.glyph < 0x7F;
        // libvterm (and the terminals built on it) wraps too early after a
        // repeat that ends one column short of the margin.
        const int repeats = x + count == width - 1 ? count - 1 : count;
        const bool mayRepeat = ascii && caps_.canRepeat() && static_cast<std::size_t>(repeats) > shortestRepeat_;
        const auto repeated = mayRepeat ? caps_.repeat(static_cast<char>(cell.glyph), repeats) : "";
        if (!repeated.empty() && repeated.size() < static_cast<std::size_t>(repeats)) {
            out_ += repeated;
            // At width 80, ten alike from column 69 end at 79, so nine are repeated and the tenth
            // is written here.
            for (int i = repeats; i < count; ++i) writeGlyph(cell.glyph);
        } else {
            for (int i = 0; i < count; ++i) writeGlyph(cell.glyph);
        }
        // The wanted cell is noted even where a blank went out with the pen's bold or blink, since
        // sameLook ignores both.
        for (int i = x; i < x + count; ++i) shown(line, i) = cell;
        x += count;
        // Past the last column the cursor waits to wrap: its place is unsure.
        if (x < width) {
            cursor_ = {line, x};
        } else {
            cursor_.reset();
        }
    }
}

// Mirrors the terminal's own deletion in the model: the rows below move up and the bottom ones
// become blank. Copying front to back reads each row before it is overwritten.
void ScreenPainter::deleteLines(int at, int count)
{
    const auto row = static_cast<std::ptrdiff_t>(columns_);
    std::move(shown_.begin() + (at + count) * row, shown_.end(), shown_.begin() + at * row);
    std::fill(shown_.end() - count * row, shown_.end(), erased());
}

// The rows from `at` move down and the last `count` fall off the screen. Here the copy must run
// from the back, or rows would be overwritten before they are read.
void ScreenPainter::insertLines(int at, int count)
{
    const auto row = static_cast<std::ptrdiff_t>(columns_);
    std::move_backward(shown_.begin() + at * row, shown_.end() - count * row, shown_.end());
    std::fill(shown_.begin() + at * row, shown_.begin() + (at + count) * row, erased());
}

void ScreenPainter::shiftRegion(int top, int bottom, int count)
{
    const auto row = static_cast<std::ptrdiff_t>(columns_);
    const auto first = shown_.begin() + top * row, last = shown_.begin() + (bottom + 1) * row;
    const int n = std::abs(count);
    // For rows 2 to 10 and a count of 3, rows 5 to 10 land on 2 to 7 and 8 to 10 become blank;
    // with -3, rows 2 to 7 land on 5 to 10 and 2 to 4 become blank.
    if (count > 0) {
        std::move(first + n * row, last, first);
        std::fill(last - n * row, last, erased());
    } else {
        std::move_backward(first, last - n * row, last);
        std::fill(first, first + n * row, erased());
    }
}

bool ScreenPainter::canMoveLines() const { return caps_.canInsertAndDeleteLines() || caps_.canScrollRegions(); }

void ScreenPainter::moveLines(const LineMove& move)
{
    const int n = std::abs(move.count);
    // The lines left behind are erased in the pen's colours (and some
    // terminals keep its effects too).
    const TerminalCell blank{U' ', move.fill.foreground, move.fill.background, 0};
    // Without back-colour erase the pen's colours do not reach the blanks, so a known pen free of
    // underline and reverse can stay.
    if (caps_.backColourErase || !pen_ || (pen_->effects & ~kHiddenOnBlanks) != 0) usePen(penFor(blank));
    if (caps_.canInsertAndDeleteLines()) {
        // Lines deleted inside the range and inserted at its other end
        // leave everything outside it where it was.
        const int removeAt = move.count > 0 ? move.top : move.bottom - n + 1;
        const int insertAt = move.count > 0 ? move.bottom - n + 1 : move.top;
        moveTo(removeAt, 0);
        out_ += caps_.deleteLines(n);
        deleteLines(removeAt, n);
        moveTo(insertAt, 0);
        out_ += caps_.insertLines(n);
        insertLines(insertAt, n);
        return;
    }
    out_ += caps_.scrollRegion(move.top, move.bottom);
    // Scrolling needs the cursor on the region's edge, the bottom line for forward and the top for
    // reverse. The move skips moveTo, whose cursor_ is out of date once a region is set.
    out_ += move.count > 0 ? caps_.cursorTo(move.bottom, 0) + caps_.scrollForward(n)
                           : caps_.cursorTo(move.top, 0) + caps_.scrollReverse(n);
    out_ += caps_.scrollRegion(0, lines_ - 1);
    // Setting a region moves the cursor to the top.
    cursor_.reset();
    shiftRegion(move.top, move.bottom, move.count);
}

// The answer depends on pen_ as it stands, so paint asks again after each line it has painted.
std::optional<ScreenPainter::Pen> ScreenPainter::firstPen(int line, const TerminalLine& cells) const
{
    const int width = std::min(columns_, static_cast<int>(cells.size()));
    for (int x = 0; x < width; ++x) {
        if (!showsAlready(shown(line, x), cells[x])) return penFor(cells[x]);
    }
    return std::nullopt;
}

void ScreenPainter::paint(std::vector<std::pair<int, TerminalLine>> lines, const std::optional<LineMove>& move)
{
    std::vector<bool> done(lines.size());
    // Paints the first line not done that starts with the pen as it is;
    // with `any`, the first line not done if none does.
    auto paintNext = [&](bool any, auto&& eligible) {
        std::optional<std::size_t> pick;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (done[i] || !eligible(lines[i].first)) continue;
            const auto pen = firstPen(lines[i].first, lines[i].second);
            // A line with nothing left to write has no pen and is taken at once, as it costs no
            // bytes.
            if (!pen || pen == pen_) {
                pick = i;
                break;
            }
            if (any && !pick) pick = i;
        }
        if (!pick) return false;
        done[*pick] = true;
        paintLine(lines[*pick].first, lines[*pick].second);
        return true;
    };
    const auto everywhere = [](int) { return true; };
    // A range from 1 to 24 holds 24 lines, so a count of 24 would keep none of them and is
    // refused, 24 being more than 23. A refused move is dropped and only the given lines are
    // painted, so the caller has to test this limit before relying on the move.
    const bool moving = move && move->count != 0 && std::abs(move->count) <= move->bottom - move->top && canMoveLines();
    if (moving) {
        // Lines the move leaves alone may go first, while the pen suits them.
        const auto outside = [&](int line) { return line < move->top || line > move->bottom; };
        // Lines inside the range must wait, as the move would shift what had just been painted.
        while (paintNext(false, outside)) {}
        moveLines(*move);
    }
    while (paintNext(true, everywhere)) {}
}

void ScreenPainter::placeCursor(std::optional<std::pair<int, int>> at)
{
    if (at) {
        moveTo(at->first, at->second);
        // Also true while the visibility is unknown, so the first call after a reset sends its
        // sequence.
        if (cursorVisible_ != true) out_ += caps_.cnorm;
        cursorVisible_ = true;
    } else {
        if (cursorVisible_ != false) out_ += caps_.civis;
        cursorVisible_ = false;
    }
}

// shown_, pen_ and cursor_ already count on these bytes having arrived, so the caller must send
// all of them, in order.
std::string ScreenPainter::take() { return std::exchange(out_, {}); }

}  // namespace host::terminal
