/*
 * Runs a program on a pseudo-terminal, with libvterm playing the terminal, so that a test can
 * type, click, resize and look at the screen. The program's output comes in through readOutput,
 * which keeps the raw bytes and feeds them to libvterm; keys, mouse reports and libvterm's own
 * answers go back through flushTerminalReplies. Nothing reads in the background: the screen and
 * the recorded properties move on only while a waiting or settling call runs, so a test has to
 * wait before it looks. The exit status is collected once and kept for later calls and the
 * destructor.
 */
#include "host/terminal/vterm_session.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include "host/frame/cp437.h"

namespace testing_terminal {

std::string utf8(char32_t c)
{
    std::string out;
    host::appendUtf8(out, c);
    return out;
}

VtermSession::VtermSession(const SessionOptions& options, const std::vector<int>& ignoredSignals)
{
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    int programSide = -1;
    if (::openpty(&master_, &programSide, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    // Read before the program exists: once it runs it may have taken the
    // terminal over before this process looks.
    ::tcgetattr(programSide, &modesAtStart_);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    pid_ = ::fork();
    if (pid_ < 0) {
        ::close(programSide);
        ::close(master_);
        // A constructor that throws gets no destructor call, so both ends are closed by hand
        // first.
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        ::close(master_);
        // Makes the pseudo-terminal the controlling terminal of a new session and its standard
        // input, output and error. Failures here leave by _exit, which skips the exit handlers
        // copied from the parent.
        if (::login_tty(programSide) != 0) ::_exit(126);
        // The program starts as a shell would start it in a terminal of its
        // own, whatever this process was started with: a test run in the
        // background of a script has SIGINT and SIGQUIT ignored, which a
        // program keeps (as under nohup).
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int n = 1; n < NSIG; ++n) ::signal(n, SIG_DFL);
        // Must follow the reset to defaults, which would undo it. An ignored signal stays ignored
        // across execv.
        for (const int n : ignoredSignals) ::signal(n, SIG_IGN);
        if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) ::_exit(126);
        ::clearenv();
        ::setenv("PATH", "/usr/bin:/bin", 1);
        ::setenv("LANG", "C.UTF-8", 1);
        ::setenv("TERM", "xterm-256color", 1);
        // Comes last and overwrites, so an option can replace TERM or another default.
        for (const auto& [name, value] : options.environment) ::setenv(name.c_str(), value.c_str(), 1);
        // execv does not search PATH, so the first word must be a path, and the list must end in a
        // null pointer.
        std::vector<char*> argv;
        for (const auto& word : options.command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(programSide);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    vt_ = vterm_new(options.rows, options.columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // libvterm keeps pointers to this structure and to the session, so neither may move while vt_
    // lives. They are set before the reset so that the starting properties are reported too.
    callbacks_.settermprop = &VtermSession::onTermProp;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    // Without this, libvterm does not follow switches to the alternate screen, and
    // alternateScreen_ would not change.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

VtermSession::~VtermSession()
{
    // Once the status is collected the pid may belong to another process, so only an uncollected
    // child is killed; waitpid then keeps it from staying a zombie.
    if (!status_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (vt_) vterm_free(vt_);
}

void VtermSession::hangUp()
{
    ::close(master_);
    // Keeps the destructor from closing it twice. poll ignores a negative descriptor, so
    // readOutput then just times out and returns false.
    master_ = -1;
}

int VtermSession::onTermProp(VTermProp prop, VTermValue* value, void* self)
{
    auto& session = *static_cast<VtermSession*>(self);
    if (prop == VTERM_PROP_ALTSCREEN) session.alternateScreen_ = value->boolean;
    if (prop == VTERM_PROP_CURSORVISIBLE) session.cursorVisible_ = value->boolean;
    if (prop == VTERM_PROP_MOUSE) session.mouseMode_ = value->number;
    return 1;
}

// Waits up to the timeout for the first bytes, then takes everything available. True means that
// something was read.
bool VtermSession::readOutput(std::chrono::milliseconds timeout)
{
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char buffer[65536];
    bool any = false;
    for (;;) {
        const auto n = ::read(master_, buffer, sizeof buffer);
        // The descriptor is non-blocking, so read fails when nothing is left, and also after the
        // program's side has closed.
        if (n <= 0) break;
        any = true;
        output_.append(buffer, static_cast<std::size_t>(n));
        vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
    }
    // The program may have asked the terminal something, such as the cursor position, and could be
    // waiting for the answer.
    flushTerminalReplies();
    return any;
}

void VtermSession::flushTerminalReplies()
{
    char buffer[4096];
    while (const auto n = vterm_output_read(vt_, buffer, sizeof buffer)) {
        std::size_t done = 0;
        while (done < n) {
            const auto w = ::write(master_, buffer + done, n - done);
            if (w <= 0) break;
            done += static_cast<std::size_t>(w);
        }
    }
}

bool VtermSession::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // zero timeout.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        readOutput(20ms);
    }
    return true;
}

bool VtermSession::waitForText(std::string_view text, std::chrono::milliseconds timeout)
{
    // Rows are joined with newlines and without their trailing spaces, so the text has to stand on
    // one row.
    return waitFor([&] { return screenText().find(text) != std::string::npos; }, timeout);
}

void VtermSession::settle(std::chrono::milliseconds quiet)
{
    // Ends at the first quiet period without output, so the program has to pause for that long.
    while (readOutput(quiet)) {}
}

void VtermSession::typeRaw(std::string_view bytes)
{
    // Bypasses libvterm, so the program gets exactly these bytes whatever modes it has set.
    [[maybe_unused]] auto n = ::write(master_, bytes.data(), bytes.size());
}

void VtermSession::key(VTermKey key, VTermModifier modifiers)
{
    // libvterm encodes the key for the modes the program has set and only buffers the bytes; the
    // flush sends them.
    vterm_keyboard_key(vt_, key, modifiers);
    flushTerminalReplies();
}

void VtermSession::character(char32_t c, VTermModifier modifiers)
{
    vterm_keyboard_unichar(vt_, c, modifiers);
    flushTerminalReplies();
}

void VtermSession::mouseMove(int row, int column)
{
    // Yields bytes only if the program asked for motion reports, but the position is kept for
    // later button reports.
    vterm_mouse_move(vt_, row, column, VTERM_MOD_NONE);
    flushTerminalReplies();
}

void VtermSession::mouseButton(int button, bool pressed)
{
    vterm_mouse_button(vt_, button, pressed, VTERM_MOD_NONE);
    flushTerminalReplies();
}

void VtermSession::resize(int rows, int columns)
{
    // The emulator changes size first, because the ioctl sends the program SIGWINCH and its redraw
    // must meet the new size.
    vterm_set_size(vt_, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
}

Cell VtermSession::cell(int row, int column) const
{
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &raw);
    Cell cell;
    // A cell that was never written holds 0 and is read as a space.
    cell.glyph = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
    cell.foreground = raw.fg;
    cell.background = raw.bg;
    cell.blink = raw.attrs.blink;
    cell.underline = raw.attrs.underline != 0;
    cell.bold = raw.attrs.bold;
    return cell;
}

VTermColor VtermSession::rgb(VTermColor colour) const
{
    // Works on the by-value copy: a palette index becomes its RGB value, so colours given either
    // way can be compared.
    vterm_screen_convert_color_to_rgb(screen_, &colour);
    return colour;
}

std::string VtermSession::rowText(int row) const
{
    int rows = 0, columns = 0;
    vterm_get_size(vt_, &rows, &columns);
    std::string text;
    for (int column = 0; column < columns; ++column) text += utf8(cell(row, column).glyph);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string VtermSession::screenText() const
{
    int rows = 0, columns = 0;
    vterm_get_size(vt_, &rows, &columns);
    std::string text;
    for (int row = 0; row < rows; ++row) text += rowText(row) + "\n";
    return text;
}

std::pair<int, int> VtermSession::cursorPosition() const
{
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
    return {position.row, position.col};
}

termios VtermSession::modes() const
{
    termios t{};
    ::tcgetattr(master_, &t);
    return t;
}

bool VtermSession::programCanWrite() const
{
    // The program's side, opened once more only to ask.
    const int side = ::open(::ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (side < 0) return false;
    pollfd fd{side, POLLOUT, 0};
    // A zero timeout asks without waiting. The answer is false while unread output fills the
    // terminal's buffer, when a write by the program would block.
    const bool writable = ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLOUT);
    ::close(side);
    return writable;
}

std::optional<int> VtermSession::waitExit(std::chrono::milliseconds timeout) { return waitForExit(timeout, true); }

// Leaves the output unread while waiting, to see whether a program can end though its terminal has
// stopped reading.
std::optional<int> VtermSession::waitExitUnread(std::chrono::milliseconds timeout)
{
    return waitForExit(timeout, false);
}

std::optional<int> VtermSession::waitForExit(std::chrono::milliseconds timeout, bool reading)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // This is the raw wait status, to be taken apart with WIFEXITED and the like: exit
            // code 2 is stored as 512, death by signal 15 as 15.
            status_ = status;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        if (reading) {
            readOutput(10ms);
        } else {
            ::usleep(5000);
        }
    }
    // Collects the program's last output, in the unread case too, so the screen and output_ are
    // complete on return.
    settle(50ms);
    return status_;
}

}  // namespace testing_terminal
