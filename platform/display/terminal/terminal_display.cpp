#include "platform/display/terminal/terminal_display.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include "platform/display/cp437.h"
#include "platform/display/terminal/glyphs.h"
#include "platform/display/terminal/key_translation.h"
#include "platform/display/terminal/size_notice.h"
#include "platform/display/terminal/terminal_type.h"
#include "platform/machine.h"

namespace pc::terminal {

namespace {

constexpr std::int64_t kFrameMicros = 20000;
constexpr std::int64_t kInputMicros = 2000;
constexpr int kMickeysPerColumn = 8, kMickeysPerRow = 16;
constexpr const char* kMotionOn = "\033[?1003h";
constexpr const char* kMotionOff = "\033[?1003l";
constexpr const char* kSgrOn = "\033[?1006h";
constexpr const char* kSgrOff = "\033[?1006l";

ColourDepth depthOf(int colours)
{
    if (!has_colors()) return ColourDepth::None;
    if (colours >= 0x1000000) return ColourDepth::Direct;
    if (colours >= 256) return ColourDepth::Cube256;
    if (colours >= 16) return ColourDepth::Ansi16;
    if (colours >= 8) return ColourDepth::Ansi8;
    return ColourDepth::None;
}

// ncurses keeps its own output buffer; a sequence of ours goes out after it
// has been flushed, straight to the terminal.
void sendRaw(const char* sequence)
{
    refresh();
    std::fputs(sequence, stdout);
    std::fflush(stdout);
}

bool utf8Locale()
{
    const char* codeset = nl_langinfo(CODESET);
    return codeset && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

TerminalDisplay::TerminalDisplay()
    : start_(std::chrono::steady_clock::now())
{
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        throw TerminalUnavailable("standard input and output must be a terminal");
    }
    const char* term = std::getenv("TERM");
    if (!term || !*term) throw TerminalUnavailable("TERM is not set; the terminal type is unknown");
    int colours = 0;
    if (!usableTerminal(term, colours))
        throw TerminalUnavailable(std::string("terminal type '") + term + "' cannot show the PC's screen");

    std::setlocale(LC_ALL, "");
    unicode_ = utf8Locale();
    const std::string type = terminalTypeFor(term);

    // Restoring text for a crash: leave the alternate screen, mouse off,
    // cursor on, colours reset. Known before ncurses takes the terminal.
    const std::string reset = std::string(kMotionOff) + kSgrOff + "\033[?1000l" + resetSequence(type);
    // Installed before ncurses starts, which then leaves these signals alone.
    signals_ = std::make_unique<SignalGuard>(reset, STDOUT_FILENO);

    screen_ = newterm(type.c_str(), stdout, stdin);
    if (!screen_) {
        signals_.reset();
        throw TerminalUnavailable("cannot start the terminal '" + type + "'");
    }
    set_term(screen_);
    open_ = true;
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(25);
    idlok(stdscr, TRUE);
    curs_set(0);
    if (has_colors()) {
        start_color();
        // Pair 0 stays the terminal's own colours, so resetting to it is short.
        use_default_colors();
    }
    depth_ = depthOf(COLORS);

    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    mouseinterval(0);
    // ncurses asks for button reports only; motion is switched on here, in
    // the encoding its decoder for this terminal expects.
    sgrMouse_ = decodesSgrMouse();
    sendRaw(kMotionOn);
    if (sgrMouse_) sendRaw(kSgrOn);
}

TerminalDisplay::~TerminalDisplay() { close(); }

void TerminalDisplay::close()
{
    if (!open_) return;
    open_ = false;
    if (sgrMouse_) sendRaw(kSgrOff);
    sendRaw(kMotionOff);
    mousemask(0, nullptr);
    attrset(A_NORMAL);
    curs_set(1);
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    std::fflush(stdout);
    signals_.reset();
}

std::int64_t TerminalDisplay::now()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
}

void TerminalDisplay::poll(Machine& machine)
{
    signals_->check();
    const auto t = now();
    if (t - lastInput_ >= kInputMicros) {
        lastInput_ = t;
        readInput(machine);
    }
    if (t - lastPresent_ >= kFrameMicros) present(machine);
}

void TerminalDisplay::idle(Machine& machine, std::int64_t until)
{
    signals_->check();
    present(machine);
    if (readInput(machine)) return;
    const auto wait = until == kNoDeadline ? -1 : std::max<std::int64_t>(until - now(), 0);
    if (wait != 0) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_->wakeFd(), POLLIN, 0}};
        ::poll(fds, 2, wait < 0 ? -1 : static_cast<int>(std::min<std::int64_t>((wait + 999) / 1000, 1 << 30)));
    }
    signals_->check();
    lastInput_ = now();
    readInput(machine);
}

bool TerminalDisplay::readInput(Machine& machine)
{
    bool delivered = false;
    for (;;) {
        wint_t value = 0;
        const int kind = wget_wch(stdscr, &value);
        if (kind == ERR) break;
        delivered = true;
        if (kind == KEY_CODE_YES && value == KEY_MOUSE) {
            if (!handleMouse(machine)) break;
        } else if (kind == KEY_CODE_YES) {
            handleKeyCode(machine, static_cast<int>(value));
        } else {
            handleCharacter(machine, static_cast<char32_t>(value));
        }
    }
    return delivered;
}

void TerminalDisplay::handleKeyCode(Machine& machine, int code)
{
    if (code == KEY_RESIZE) {
        resized_ = true;
        return;
    }
    if (isPrintScreenKey(code)) {
        machine.printScreenPressed();
        return;
    }
    if (const auto key = biosKeyForCursesKey(code)) machine.keyPressed(*key);
}

void TerminalDisplay::handleCharacter(Machine& machine, char32_t character)
{
    if (isPrintScreenCharacter(character)) {
        machine.printScreenPressed();
        return;
    }
    if (character == 27) {
        // ESC with a character right behind it is Alt with that character.
        wint_t next = 0;
        const int kind = wget_wch(stdscr, &next);
        if (kind == OK) {
            if (const auto alt = biosKeyForAlt(static_cast<char32_t>(next))) {
                machine.keyPressed(*alt);
                return;
            }
            unget_wch(static_cast<wchar_t>(next));
        } else if (kind == KEY_CODE_YES) {
            machine.keyPressed(*biosKeyForCharacter(27));
            handleKeyCode(machine, static_cast<int>(next));
            return;
        }
    }
    if (const auto key = biosKeyForCharacter(character)) machine.keyPressed(*key);
}

bool TerminalDisplay::handleMouse(Machine& machine)
{
    MEVENT event;
    if (getmouse(&event) != OK) return true;
    if (mouseX_ >= 0) machine.mouseMoved((event.x - mouseX_) * kMickeysPerColumn, (event.y - mouseY_) * kMickeysPerRow);
    mouseX_ = event.x;
    mouseY_ = event.y;
    const auto s = event.bstate;
    if (s & BUTTON4_PRESSED) machine.mouseMoved(0, -kMickeysPerRow);
    if (s & BUTTON5_PRESSED) machine.mouseMoved(0, kMickeysPerRow);
    struct Button {
        mmask_t pressed, released;
        std::uint16_t bit;
    };
    static constexpr Button kButtons[] = {{BUTTON1_PRESSED, BUTTON1_RELEASED, Mouse::kLeft},
                                          {BUTTON3_PRESSED, BUTTON3_RELEASED, Mouse::kRight},
                                          {BUTTON2_PRESSED, BUTTON2_RELEASED, Mouse::kMiddle}};
    bool pressed = false;
    for (const auto& b : kButtons) {
        if (s & b.pressed) {
            buttons_ |= b.bit;
            pressed = true;
        }
        if (s & b.released) buttons_ &= static_cast<std::uint16_t>(~b.bit);
    }
    machine.mouseButtons(buttons_);
    // A press is left for the program to see before its release is read.
    return !pressed;
}

int TerminalDisplay::terminalColour(int pcColour) const
{
    switch (depth_) {
    case ColourDepth::Direct: return static_cast<int>(directValue(frame_.colour(pcColour)));
    case ColourDepth::Cube256: return cubeIndex(frame_.colour(pcColour));
    case ColourDepth::Ansi16: return ansiIndex(pcColour);
    default: return ansiIndex(pcColour) & 7;
    }
}

int TerminalDisplay::pairFor(int foreground, int background)
{
    const auto key = std::make_pair(foreground, background);
    if (const auto it = pairs_.find(key); it != pairs_.end()) return it->second;
    const int pair = static_cast<int>(pairs_.size()) + 1;
    if (pair >= COLOR_PAIRS) return 0;
    init_extended_pair(pair, foreground, background);
    pairs_[key] = pair;
    return pair;
}

void TerminalDisplay::drawCell(int y, int x, wchar_t glyph, const CellLook& look)
{
    attr_t effects = A_NORMAL;
    if (look.blink) effects |= A_BLINK;
    if (look.underline) effects |= A_UNDERLINE;
    int pair = 0;
    if (depth_ == ColourDepth::None) {
        if (look.background != 0) effects |= A_REVERSE;
        if (look.foreground >= 8) effects |= A_BOLD;
    } else {
        if (depth_ == ColourDepth::Ansi8 && look.foreground >= 8) effects |= A_BOLD;
        pair = pairFor(terminalColour(look.foreground), terminalColour(look.background));
    }
    const wchar_t text[2] = {glyph, 0};
    cchar_t cell;
    setcchar(&cell, text, effects, 0, &pair);
    mvadd_wch(y, x, &cell);
}

bool TerminalDisplay::takeTerminalSize()
{
    int height = 0, width = 0;
    getmaxyx(stdscr, height, width);
    const bool changed = height != lines_ || width != columns_ || resized_;
    lines_ = height;
    columns_ = width;
    resized_ = false;
    return changed;
}

void TerminalDisplay::drawNotice(int rows)
{
    attrset(A_NORMAL);
    erase();
    const auto notice = sizeNotice(Video::kColumns, rows, columns_, lines_);
    const int top = std::max(0, (lines_ - static_cast<int>(notice.size())) / 2);
    for (std::size_t i = 0; i < notice.size() && top + static_cast<int>(i) < lines_; ++i) {
        const int left = std::max(0, (columns_ - static_cast<int>(notice[i].size())) / 2);
        mvaddnstr(top + static_cast<int>(i), left, notice[i].c_str(), columns_);
    }
    curs_set(0);
    refresh();
}

void TerminalDisplay::clearToBorder()
{
    // Pairs are made as colours appear; a palette that keeps changing
    // could use them all up.
    if (static_cast<int>(pairs_.size()) > COLOR_PAIRS / 2) pairs_.clear();
    // Around the PC's screen the terminal shows its border colour.
    if (depth_ != ColourDepth::None) {
        int border = pairFor(terminalColour(7), terminalColour(frame_.borderColour()));
        cchar_t blank;
        setcchar(&blank, L" ", A_NORMAL, 0, &border);
        wbkgrndset(stdscr, &blank);
    }
    erase();
}

void TerminalDisplay::scrollRows(const RowScroll& scroll)
{
    wsetscrreg(stdscr, top_ + scroll.top, top_ + scroll.bottom);
    scrollok(stdscr, TRUE);
    wscrl(stdscr, scroll.lines);
    scrollok(stdscr, FALSE);
    wsetscrreg(stdscr, 0, lines_ - 1);
}

void TerminalDisplay::drawRow(int row)
{
    const auto& cells = frame_.row(row);
    const bool monochrome = frame_.geometry().monochrome();
    std::array<CellLook, Video::kColumns> looks{};
    std::array<bool, Video::kColumns> blank{};
    for (int column = 0; column < Video::kColumns; ++column) {
        looks[column] = lookOf(static_cast<std::uint8_t>(cells[column] >> 8), monochrome, frame_.blink());
        blank[column] = showsNoGlyph(static_cast<std::uint8_t>(cells[column] & 0xFF), looks[column]);
    }
    shareBlankForegrounds(looks.data(), blank.data(), Video::kColumns);
    // The whole row goes to ncurses, which sends only what differs: a
    // blank's look depends on its neighbours, so rows that moved stay alike.
    for (int column = 0; column < Video::kColumns; ++column) {
        const auto code = static_cast<std::uint8_t>(cells[column] & 0xFF);
        wchar_t glyph =
            unicode_ ? static_cast<wchar_t>(cp437ToUnicode(code)) : static_cast<wchar_t>(asciiStandIn(code));
        if (blank[column]) glyph = L' ';
        drawCell(top_ + row, left_ + column, glyph, looks[column]);
    }
}

void TerminalDisplay::placeCursor()
{
    const auto& cursor = frame_.cursor();
    // A hidden cursor may stay wherever drawing left it.
    leaveok(stdscr, !cursor.visible);
    if (cursor.visible) {
        move(top_ + cursor.row, left_ + cursor.column);
        curs_set(1);
    } else {
        curs_set(0);
    }
}

void TerminalDisplay::present(Machine& machine)
{
    lastPresent_ = now();
    const bool resized = takeTerminalSize();
    if (resized) frame_.invalidate();
    auto changes = frame_.update(machine.video());
    const int rows = frame_.rows();
    if (columns_ < Video::kColumns || lines_ < rows) {
        if (!showingNotice_ || resized || changes.geometry) drawNotice(rows);
        showingNotice_ = true;
        return;
    }
    if (showingNotice_) {
        showingNotice_ = false;
        frame_.invalidate();
        changes = frame_.update(machine.video());
    }
    if (!changes.any()) return;
    top_ = (lines_ - rows) / 2;
    left_ = (columns_ - Video::kColumns) / 2;
    if (changes.redrawAll() || changes.border) {
        clearToBorder();
        for (int row = 0; row < rows; ++row) changes.rows.set(static_cast<std::size_t>(row));
    } else if (changes.scroll) {
        scrollRows(*changes.scroll);
    }
    for (int row = 0; row < rows; ++row) {
        if (changes.rows.test(static_cast<std::size_t>(row))) drawRow(row);
    }
    placeCursor();
    refresh();
}

}  // namespace pc::terminal
