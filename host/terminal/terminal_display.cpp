#include "host/terminal/terminal_display.h"

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "host/frame/cp437.h"
#include "host/posix/host_signals.h"
#include "host/terminal/capabilities.h"
#include "host/terminal/glyphs.h"
#include "host/terminal/key_translation.h"
#include "host/terminal/size_notice.h"
#include "host/terminal/terminal_modes.h"
#include "host/terminal/terminal_type.h"
#include "pc/machine.h"

namespace host::terminal {

namespace {

// Button reports, any motion, and in SGR form where ncurses decodes that.
constexpr const char* kMouseOn = "\033[?1000h\033[?1003h";
constexpr const char* kSgrMouseOn = "\033[?1006h";
constexpr const char* kMouseOff = "\033[?1006l\033[?1003l\033[?1000l";
// Focus reports, where the terminal gives them: losing the focus may lose
// a mouse button's release.
constexpr const char* kFocusOn = "\033[?1004h";
constexpr const char* kFocusOff = "\033[?1004l";
// Leaving must not wait long for a terminal that has stopped reading.
constexpr std::chrono::milliseconds kLeaveLimit{50};
constexpr char kCancel[] = "\x18";

ColourDepth depthOf(int colours)
{
    if (colours >= 0x1000000) return ColourDepth::Direct;
    if (colours >= 256) return ColourDepth::Cube256;
    if (colours >= 16) return ColourDepth::Ansi16;
    if (colours >= 8) return ColourDepth::Ansi8;
    return ColourDepth::None;
}

bool utf8Locale()
{
    const char* codeset = nl_langinfo(CODESET);
    return codeset && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

struct TerminalDisplay::Found {
    std::string type;
    bool unicode = true;
    Capabilities capabilities;
    std::unique_ptr<TerminalOutput> output;
    termios shellModes{};
    // Mouse off, colours reset, cursor on, keypad mode off, main screen:
    // known before ncurses starts, for a crash too, which may cut a
    // sequence short.
    std::string leaveText;
};

TerminalDisplay::Found TerminalDisplay::findTerminal()
{
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        throw TerminalUnavailable("standard input and output must be a terminal");
    }
    const char* term = std::getenv("TERM");
    if (!term || !*term) throw TerminalUnavailable("TERM is not set; the terminal type is unknown");
    auto type = terminalTypeFor(term);
    if (!type) throw TerminalUnavailable(std::string("terminal type '") + term + "' cannot show the PC's screen");

    Found found;
    // The terminal's character set is all the display takes from the
    // locale; numbers and dates keep the C locale's forms.
    std::setlocale(LC_CTYPE, "");
    found.unicode = utf8Locale();
    found.type = std::move(type->name);
    found.capabilities = std::move(type->capabilities);
    try {
        found.output = std::make_unique<TerminalOutput>();
    } catch (const std::runtime_error& e) {
        throw TerminalUnavailable(e.what());
    }
    ::tcgetattr(STDIN_FILENO, &found.shellModes);
    const auto& c = found.capabilities;
    // Without an alternate screen the PC's last screen is cleared, as the
    // PC clears it for its farewell, which then stands at the top.
    found.leaveText = kFocusOff + (kMouseOff + c.sgr0) + c.cnorm + c.rmkx + (c.rmcup.empty() ? c.clear : c.rmcup);
    return found;
}

TerminalDisplay::TerminalDisplay()
    : TerminalDisplay(findTerminal())
{
}

TerminalDisplay::TerminalDisplay(Found found)
    : RealTimeLoop(GuardedSignals{kCancel + found.leaveText, found.output->fd(), true}),
      output_(std::move(found.output)),
      leaveText_(std::move(found.leaveText)),
      shellModes_(found.shellModes),
      unicode_(found.unicode)
{
    // ncurses is given nowhere to write: the painter writes the screen.
    // Its terminal modes then fail on purpose, which also tells it to read
    // keys one by one rather than a line at a time. Nor does it keep the
    // screen: as a filter its three copies of it are a line each.
    cursesOutput_ = std::fopen("/dev/null", "we");
    filter();
    screen_ = cursesOutput_ ? newterm(found.type.c_str(), cursesOutput_, stdin) : nullptr;
    if (!screen_) {
        if (cursesOutput_) std::fclose(cursesOutput_);
        throw TerminalUnavailable("cannot start the terminal '" + found.type + "'");
    }
    set_term(screen_);
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(25);
    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    mouseinterval(0);

    const auto& capabilities = found.capabilities;
    depth_ = capabilities.setaf.empty() || capabilities.setab.empty() ? ColourDepth::None
                                                                      : depthOf(capabilities.colourCount);
    enterText_ = capabilities.smcup + capabilities.smkx + kMouseOn + (decodesSgrMouse() ? kSgrMouseOn : "") + kFocusOn;
    painter_ = std::make_unique<ScreenPainter>(capabilities, unicode_);
    enter();
}

TerminalDisplay::~TerminalDisplay()
{
    leave();
    mousemask(0, nullptr);
    endwin();
    delscreen(screen_);
    std::fclose(cursesOutput_);
}

void TerminalDisplay::enter()
{
    terminalTaken(true);
    const auto modes = viewerModes(shellModes_);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    output_->send(enterText_);
    // What the terminal shows now is unknown: everything is drawn anew.
    resized_ = true;
}

void TerminalDisplay::leave()
{
    output_->finish(leaveText_, kLeaveLimit);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &shellModes_);
    terminalTaken(false);
}

void TerminalDisplay::resized() { resized_ = true; }

void TerminalDisplay::suspend() { leave(); }

void TerminalDisplay::resume() { enter(); }

void TerminalDisplay::wait(int millis)
{
    // The terminal taking a frame that waited for it wakes the wait too:
    // the next pass draws what is new.
    pollfd fds[3] = {{STDIN_FILENO, POLLIN, 0}, {signalWakeFd(), POLLIN, 0}, {output_->fd(), POLLOUT, 0}};
    ::poll(fds, output_->pending() ? 3 : 2, millis);
    // A terminal that has hung up stays readable for ever. The kernel tells
    // only the session's leader, and a program started under nohup ignores
    // it: the run ends as a hang-up ends it, instead of polling for ever.
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw HostSignal(SIGHUP);
}

bool TerminalDisplay::takeInput(pc::Machine& machine, std::int64_t)
{
    bool delivered = false;
    for (;;) {
        wint_t value = 0;
        const int kind = wget_wch(stdscr, &value);
        if (kind == ERR) break;
        delivered = true;
        if (kind == KEY_CODE_YES && value == KEY_MOUSE) {
            handleMouse(machine);
            continue;
        }
        // A release the terminal lost (the pointer left it, a report was
        // cut short) must not hold the program for ever: a key lets go.
        releaseButtons(machine);
        if (kind == KEY_CODE_YES) {
            handleKeyCode(machine, static_cast<int>(value));
        } else {
            handleCharacter(machine, static_cast<char32_t>(value));
        }
    }
    return delivered;
}

void TerminalDisplay::handleKeyCode(pc::Machine& machine, int code)
{
    if (code == KEY_RESIZE) {
        resized_ = true;
        return;
    }
    if (isPrintScreenKey(code)) {
        if (!showingNotice_) machine.printScreenPressed();
        return;
    }
    if (const auto key = biosKeyForCursesKey(code)) press(machine, *key);
}

void TerminalDisplay::handleCharacter(pc::Machine& machine, char32_t character)
{
    if (isPrintScreenCharacter(character)) {
        if (!showingNotice_) machine.printScreenPressed();
        return;
    }
    if (character == 27) {
        // ESC with a character right behind it is Alt with that character.
        wint_t next = 0;
        const int kind = wget_wch(stdscr, &next);
        if (kind == OK && next == '[' && takeFocusReport()) return;
        if (kind == OK) {
            if (const auto alt = biosKeyForAlt(static_cast<char32_t>(next))) {
                press(machine, *alt);
                return;
            }
            unget_wch(static_cast<wchar_t>(next));
        } else if (kind == KEY_CODE_YES) {
            press(machine, *biosKeyForCharacter(27));
            handleKeyCode(machine, static_cast<int>(next));
            return;
        }
    }
    if (const auto key = biosKeyForCharacter(character)) press(machine, *key);
}

bool TerminalDisplay::takeFocusReport()
{
    // ESC [ I and ESC [ O: the terminal gained or lost the focus. Losing it
    // may lose a button's release with it.
    wint_t which = 0;
    const int kind = wget_wch(stdscr, &which);
    if (kind == OK && (which == 'I' || which == 'O')) return true;
    if (kind == OK) unget_wch(static_cast<wchar_t>(which));
    return false;
}

void TerminalDisplay::releaseButtons(pc::Machine& machine)
{
    if (buttons_.mask() == 0) return;
    buttons_ = HeldButtons{};
    machine.mouseButtons(0);
}

void TerminalDisplay::press(pc::Machine& machine, pc::BiosKey key)
{
    // Under the notice the reader sees nothing of the PC: only R, which
    // takes the viewer back to fewer rows, gets through.
    if (showingNotice_ && key.ascii != 'r' && key.ascii != 'R') return;
    machine.keyPressed(key);
}

void TerminalDisplay::handleMouse(pc::Machine& machine)
{
    MEVENT event;
    if (getmouse(&event) != OK) return;
    if (showingNotice_) {
        mouseX_ = event.x;
        mouseY_ = event.y;
        return;
    }
    if (mouseX_ >= 0)
        machine.mouseMoved((event.x - mouseX_) * pc::Mouse::kMickeysPerColumn,
                           (event.y - mouseY_) * pc::Mouse::kMickeysPerRow);
    mouseX_ = event.x;
    mouseY_ = event.y;
    const auto s = event.bstate;
    if (s & BUTTON4_PRESSED) machine.mouseMoved(0, -pc::Mouse::kMickeysPerRow);
    if (s & BUTTON5_PRESSED) machine.mouseMoved(0, pc::Mouse::kMickeysPerRow);
    // The PC's driver keeps a press for the program to see, so a release
    // right behind it, in the same read, may go at once.
    // ncurses may join the two into a click.
    for (int button = 1; button <= 3; ++button) {
        const bool click = BUTTON_CLICK(s, button) || BUTTON_DOUBLE_CLICK(s, button) || BUTTON_TRIPLE_CLICK(s, button);
        if ((BUTTON_PRESS(s, button) || click) && buttons_.press(button)) machine.mouseButtons(buttons_.mask());
        if ((BUTTON_RELEASE(s, button) || click) && buttons_.release(button)) machine.mouseButtons(buttons_.mask());
    }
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

TerminalCell TerminalDisplay::cellOf(char32_t glyph, const CellLook& look) const
{
    TerminalCell cell{glyph};
    if (look.blink) cell.effects |= kBlink;
    if (look.underline) cell.effects |= kUnderline;
    if (depth_ == ColourDepth::None) {
        if (look.background != 0) cell.effects |= kReverse;
        if (look.foreground >= 8) cell.effects |= kBold;
        return cell;
    }
    if (depth_ == ColourDepth::Ansi8 && look.foreground >= 8) cell.effects |= kBold;
    cell.foreground = terminalColour(look.foreground);
    cell.background = terminalColour(look.background);
    return cell;
}

TerminalCell TerminalDisplay::borderCell() const
{
    if (depth_ == ColourDepth::None) return TerminalCell{};
    return TerminalCell{U' ', terminalColour(7), terminalColour(frame_.borderColour()), 0};
}

TerminalLine TerminalDisplay::lineAt(int line) const
{
    // Around the PC's screen the terminal shows its border colour.
    TerminalLine cells(static_cast<std::size_t>(columns_), borderCell());
    const int row = line - top_;
    if (row < 0 || row >= frame_.rows()) return cells;
    const auto& codes = frame_.row(row);
    std::array<CellLook, pc::Video::kColumns> looks{};
    std::array<bool, pc::Video::kColumns> blank{};
    for (int column = 0; column < pc::Video::kColumns; ++column) {
        looks[column] = lookOf(frame_, static_cast<std::uint8_t>(codes[column] >> 8));
        blank[column] = showsNoGlyph(static_cast<std::uint8_t>(codes[column] & 0xFF), looks[column]);
    }
    // A blank's look follows its neighbours', so rows that moved stay alike.
    shareBlankForegrounds(looks.data(), blank.data(), pc::Video::kColumns);
    for (int column = 0; column < pc::Video::kColumns; ++column) {
        const auto code = static_cast<std::uint8_t>(codes[column] & 0xFF);
        const char32_t glyph = blank[column] ? U' '
                               : unicode_    ? cp437ToUnicode(code)
                                             : static_cast<char32_t>(asciiStandIn(code));
        cells[static_cast<std::size_t>(left_ + column)] = cellOf(glyph, looks[column]);
    }
    return cells;
}

bool TerminalDisplay::takeTerminalSize()
{
    winsize size{};
    int height = 0, width = 0;
    if (::ioctl(output_->fd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        height = size.ws_row;
        width = size.ws_col;
    } else {
        height = tigetnum("lines") > 0 ? tigetnum("lines") : 24;
        width = tigetnum("cols") > 0 ? tigetnum("cols") : 80;
    }
    const bool changed = height != lines_ || width != columns_ || resized_;
    lines_ = height;
    columns_ = width;
    resized_ = false;
    return changed;
}

void TerminalDisplay::drawNotice(int rows)
{
    std::vector<TerminalLine> screen(static_cast<std::size_t>(lines_),
                                     TerminalLine(static_cast<std::size_t>(columns_)));
    const auto notice = sizeNotice(pc::Video::kColumns, rows, columns_, lines_);
    const int top = std::max(0, (lines_ - static_cast<int>(notice.size())) / 2);
    for (std::size_t i = 0; i < notice.size() && top + static_cast<int>(i) < lines_; ++i) {
        const int left = std::max(0, (columns_ - static_cast<int>(notice[i].size())) / 2);
        for (std::size_t k = 0; k < notice[i].size() && left + static_cast<int>(k) < columns_; ++k) {
            screen[static_cast<std::size_t>(top) + i][static_cast<std::size_t>(left) + k].glyph =
                static_cast<unsigned char>(notice[i][k]);
        }
    }
    painter_->paintScreen(screen);
    painter_->placeCursor(std::nullopt);
}

void TerminalDisplay::drawScreen()
{
    std::vector<TerminalLine> screen;
    screen.reserve(static_cast<std::size_t>(lines_));
    for (int line = 0; line < lines_; ++line) screen.push_back(lineAt(line));
    painter_->paintScreen(screen);
}

void TerminalDisplay::drawChanges(const FrameChanges& changes)
{
    auto rows = changes.rows;
    std::optional<LineMove> move;
    if (changes.scroll) {
        const auto& scroll = *changes.scroll;
        if (painter_->canMoveLines() && std::abs(scroll.lines) <= scroll.bottom - scroll.top) {
            const int firstNew = scroll.lines > 0 ? scroll.bottom - scroll.lines + 1 : scroll.top;
            move = LineMove{top_ + scroll.top, top_ + scroll.bottom, scroll.lines,
                            lineAt(top_ + firstNew)[static_cast<std::size_t>(left_)]};
        } else {
            for (int row = scroll.top; row <= scroll.bottom; ++row) rows.set(static_cast<std::size_t>(row));
        }
    }
    std::vector<std::pair<int, TerminalLine>> lines;
    for (int row = 0; row < frame_.rows(); ++row) {
        if (rows.test(static_cast<std::size_t>(row))) lines.emplace_back(top_ + row, lineAt(top_ + row));
    }
    painter_->paint(std::move(lines), move);
}

void TerminalDisplay::placeCursor()
{
    const auto& cursor = frame_.cursor();
    if (cursor.visible) {
        painter_->placeCursor(std::make_pair(top_ + cursor.row, left_ + cursor.column));
    } else {
        painter_->placeCursor(std::nullopt);
    }
}

void TerminalDisplay::present(pc::Machine& machine, std::int64_t)
{
    // The terminal has not taken the last frame yet: this one waits.
    if (!output_->flush()) return;
    const bool resized = takeTerminalSize();
    if (resized) {
        painter_->reset(lines_, columns_);
        frame_.invalidate();
    }
    auto changes = frame_.update(machine.video());
    const int rows = frame_.rows();
    if (columns_ < pc::Video::kColumns || lines_ < rows) {
        if (!showingNotice_ || resized || changes.geometry) drawNotice(rows);
        showingNotice_ = true;
        output_->send(painter_->take());
        return;
    }
    if (showingNotice_) {
        showingNotice_ = false;
        frame_.invalidate();
        changes = frame_.update(machine.video());
    }
    if (!changes.any()) return;
    top_ = (lines_ - rows) / 2;
    left_ = (columns_ - pc::Video::kColumns) / 2;
    if (changes.redrawAll() || changes.border) {
        drawScreen();
    } else {
        drawChanges(changes);
    }
    placeCursor();
    output_->send(painter_->take());
}

}  // namespace host::terminal
