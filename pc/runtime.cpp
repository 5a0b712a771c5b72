/*
 * Carries out a program's screen, keyboard, sound, file, printer and port statements on the
 * machine. The runtime keeps its own print position, counted from 0, and a current attribute; text
 * goes straight into video memory there, and syncCursor then brings the video's cursor to the same
 * place. Mode sets and the cursor shape go through interrupt 10h instead, and after an interrupt
 * made by the program the position is read back from the video. Calls that have to wait loop
 * through a check point, so traps are still served meanwhile.
 */
#include "pc/runtime.h"

#include <algorithm>

#include "pc/print_using.h"
#include "pc/printer.h"

namespace pc {

namespace {

// Registers not given go in as zero, and whatever the call returns in them is dropped.
void callVideo(Machine& machine, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0)
{
    Registers regs;
    regs[Reg::Ax] = ax;
    regs[Reg::Bx] = bx;
    regs[Reg::Cx] = cx;
    machine.interrupt(0x10, regs);
}

bool isTextMode(int mode) { return mode == 2 || mode == 3 || mode == 7; }

}  // namespace

// The poll comes first, so an event it notes is served at this same check point. The key trap goes
// before the user event.
void Runtime::checkpoint()
{
    machine_.poll();
    machine_.keyTrap().service();
    machine_.userEventTrap().service();
}

void Runtime::idle()
{
    checkpoint();
    syncCursor();
    machine_.idle();
}

// A trap handler run by this last check point still finds the files open; they are closed before
// the exception leaves.
void Runtime::end()
{
    checkpoint();
    machine_.files().closeAll();
    throw ProgramEnd();
}

void Runtime::screen(int mode, int, int, int)
{
    checkpoint();
    // A text mode already set is kept with its text and cursor; only a change of mode starts
    // afresh.
    if (mode != 0 || isTextMode(machine_.video().mode())) return;
    callVideo(machine_, startsMonochrome(machine_.video().adapter()) ? 0x0007 : 0x0003);
    row_ = column_ = 0;
    pendingWrap_ = false;
}

void Runtime::width(int columns, int rows)
{
    checkpoint();
    auto& video = machine_.video();
    // Asking for the row count already shown returns here, so the screen is not cleared.
    if (columns != Video::kColumns || rows == video.rows()) return;
    const auto adapter = video.adapter();
    const std::uint16_t setMode = static_cast<std::uint16_t>(video.mode());
    const bool ega = hasEgaBios(adapter);
    const bool tall = isVga(adapter) || adapter == Adapter::Mcga;
    if (rows == 43 && ega) {
        callVideo(machine_, 0x1201, 0x0030);  // 350 scan lines on a VGA
        // The order matters: the scan lines chosen take effect at the next mode set, and that mode
        // set brings back the normal font, so the 8-line font is loaded last. 350 / 8 gives 43
        // rows, 400 / 8 gives 50.
        callVideo(machine_, setMode);
        callVideo(machine_, 0x1112);
    } else if (rows == 50 && tall) {
        callVideo(machine_, 0x1202, 0x0030);  // 400 scan lines on a VGA
        callVideo(machine_, setMode);
        callVideo(machine_, 0x1112);
    } else {
        // Also reached by 50 rows on an EGA or 43 on an MCGA: the mode set alone gives 25 rows.
        callVideo(machine_, 0x1202, 0x0030);
        callVideo(machine_, setMode);
    }
    row_ = column_ = 0;
    pendingWrap_ = false;
}

// Packs both colours into one attribute byte with blink in the top bit: color(30, 1) gives 14 +
// 10h + 80h = 9Eh. A background of 9 loses its fourth bit and becomes 1.
void Runtime::color(int foreground, int background)
{
    checkpoint();
    attribute_ =
        static_cast<std::uint8_t>((foreground & 15) | ((background & 7) << 4) | ((foreground & 16) ? 0x80 : 0));
}

void Runtime::color(int foreground, int background, int border)
{
    color(foreground, background);
    machine_.video().setBorderColour(static_cast<std::uint8_t>(border & 15));
}

// Undoes the packing in color: 9Eh gives back foreground 14 + 16 = 30 and background 1.
TextColour Runtime::currentColour()
{
    checkpoint();
    return TextColour{(attribute_ & 15) | ((attribute_ & 0x80) ? 16 : 0), (attribute_ >> 4) & 7};
}

// The blanks carry the current attribute, so the screen takes on the current background.
void Runtime::cls()
{
    checkpoint();
    auto& video = machine_.video();
    for (int row = 0; row < video.rows(); ++row) {
        for (int column = 0; column < Video::kColumns; ++column) video.put(row, column, ' ', attribute_);
    }
    row_ = column_ = 0;
    pendingWrap_ = false;
    syncCursor();
}

// Out-of-range positions are pulled to the nearest edge: locate(0, 90) stores row 0, column 79.
void Runtime::locate(int row, int column)
{
    checkpoint();
    row_ = std::clamp(row, 1, machine_.video().rows()) - 1;
    column_ = std::clamp(column, 1, Video::kColumns) - 1;
    pendingWrap_ = false;
    syncCursor();
}

void Runtime::showCursor(bool visible)
{
    checkpoint();
    const bool mono = machine_.video().monochrome();
    const std::uint16_t shape = mono ? 0x0B0C : 0x0607;
    // Bit 2000h falls in the start-line byte and turns the cursor off; the line numbers stay the
    // same.
    callVideo(machine_, 0x0100, 0, visible ? shape : static_cast<std::uint16_t>(shape | 0x2000));
}

// With a wrap pending, the position is reported as if it had happened: 80 characters on row 1 give
// row 2, column 1. On the last row nothing has scrolled yet, so it stays at column 80 there. pos
// follows the same rule.
int Runtime::csrlin()
{
    checkpoint();
    if (pendingWrap_ && row_ < machine_.video().rows() - 1) return row_ + 2;
    return row_ + 1;
}

int Runtime::pos()
{
    checkpoint();
    if (pendingWrap_ && row_ < machine_.video().rows() - 1) return 1;
    return column_ + 1;
}

// Dropping the pending wrap makes a line end after a full line move down one row, not two.
void Runtime::lineFeed()
{
    auto& video = machine_.video();
    column_ = 0;
    pendingWrap_ = false;
    if (row_ < video.rows() - 1) {
        ++row_;
    } else {
        video.scrollUp(1, attribute_, 0, 0, video.rows() - 1, Video::kColumns - 1);
    }
}

// The wrap is put off until another character comes, so filling column 80 of the last row does not
// scroll the screen by itself.
void Runtime::writeCharacter(std::uint8_t character)
{
    if (pendingWrap_) lineFeed();
    machine_.video().put(row_, column_, character, attribute_);
    if (column_ == Video::kColumns - 1) {
        pendingWrap_ = true;
    } else {
        ++column_;
    }
}

void Runtime::syncCursor() { machine_.video().setCursor(row_, column_); }

// Traps are served before the first byte and not between bytes; the cursor moves once, at the end.
void Runtime::print(std::string_view text)
{
    checkpoint();
    for (const char c : text) writeCharacter(static_cast<std::uint8_t>(c));
    syncCursor();
}

void Runtime::printLine(std::string_view text)
{
    print(text);
    lineFeed();
    syncCursor();
}

void Runtime::printUsing(std::string_view picture, std::initializer_list<int> numbers)
{
    print(formatUsing(picture, numbers));
}

std::string Runtime::inkey()
{
    checkpoint();
    const auto key = machine_.keyboard().pop();
    if (!key) return {};
    if (key->extended()) return std::string{'\0', static_cast<char>(key->scan)};
    return std::string(1, static_cast<char>(key->ascii));
}

bool Runtime::keyWaiting()
{
    checkpoint();
    return machine_.keyboard().peek().has_value();
}

float Runtime::timer()
{
    checkpoint();
    return machine_.clock().timerAt(machine_.now());
}

// The end is fixed after the first check point, so handlers run there add to the delay, while
// those run in the loop count towards it. Zero or negative seconds do not wait.
void Runtime::delay(double seconds)
{
    checkpoint();
    const auto end = machine_.now() + static_cast<std::int64_t>(seconds * 1e6);
    while (machine_.now() < end) idle();
}

void Runtime::sound(double frequency, double ticks)
{
    checkpoint();
    auto& speaker = machine_.speaker();
    // Tested before the wait, so a tone that would be skipped does not hold the program up for
    // room in the queue.
    if (!Speaker::playable(frequency, ticks)) return;
    while (!speaker.hasRoom(machine_.now())) idle();
    // The clock is read again, since the wait may have moved it on.
    speaker.queue(frequency, ticks, machine_.now());
}

std::optional<std::string> Runtime::findFile(std::string_view name)
{
    checkpoint();
    const auto found = machine_.files().find(name);
    if (!found) return std::nullopt;
    return found->filename().string();
}

FileError Runtime::open(int number, std::string_view name)
{
    checkpoint();
    return machine_.files().open(number, name);
}

bool Runtime::eof(int number)
{
    checkpoint();
    return machine_.files().eof(number);
}

FileError Runtime::lineInput(int number, std::string& line)
{
    checkpoint();
    // A very long line is read with check points on the way.
    return machine_.files().readLine(number, line, kMaxLineLength, [this] { checkpoint(); });
}

void Runtime::close(int number)
{
    checkpoint();
    machine_.files().close(number);
}

// The cancel handler is asked after the check point, so it sees what a trap handler has just done.
// An empty handler is passed over, and the wait goes on.
void Runtime::waitForPrinter()
{
    checkpoint();
    if (printerWaitCancels_ && printerWaitCancels_()) throw PrinterWaitCancelled();
    syncCursor();
    machine_.pause(kPrinterWaitMicros);
}

// Each pass drops the bytes the printer took and offers the rest: if 4 of 10 are taken, 6 go next
// time. The text is only viewed, so it must outlive the waits.
void Runtime::lprint(std::string_view bytes)
{
    checkpoint();
    for (;;) {
        bytes.remove_prefix(machine_.printer().write(bytes));
        if (bytes.empty()) return;
        waitForPrinter();
    }
}

void Runtime::endPrintJob()
{
    checkpoint();
    while (!machine_.printer().endJob()) waitForPrinter();
}

void Runtime::onPrinterWait(std::function<bool()> cancel)
{
    checkpoint();
    printerWaitCancels_ = std::move(cancel);
}

void Runtime::abandonPrintJob()
{
    checkpoint();
    machine_.printer().abandonJob();
}

void Runtime::interrupt(int number, Registers& regs)
{
    checkpoint();
    interruptWithoutCheckPoint(number, regs);
}

void Runtime::interruptWithoutCheckPoint(int number, Registers& regs)
{
    machine_.interrupt(number, regs);
    // The program may have moved the cursor through the BIOS.
    row_ = machine_.video().cursorRow();
    column_ = machine_.video().cursorColumn();
    pendingWrap_ = false;
}

std::uint8_t Runtime::inp(std::uint16_t port)
{
    checkpoint();
    return machine_.in(port);
}

void Runtime::out(std::uint16_t port, std::uint8_t value)
{
    checkpoint();
    machine_.out(port, value);
}

std::string Runtime::readMemory(std::uint16_t segment, std::uint16_t offset, std::size_t count)
{
    checkpoint();
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        // The offset wraps within the segment: after FFFFh comes 0000h of the same segment.
        // writeMemory does the same.
        bytes[i] = static_cast<char>(machine_.peek(segment, static_cast<std::uint16_t>(offset + i)));
    }
    return bytes;
}

void Runtime::writeMemory(std::uint16_t segment, std::uint16_t offset, std::string_view bytes)
{
    checkpoint();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        machine_.poke(segment, static_cast<std::uint16_t>(offset + i), static_cast<std::uint8_t>(bytes[i]));
    }
}

FarPointer Runtime::routineAddress(std::function<void()> routine)
{
    checkpoint();
    return machine_.installRoutine(std::move(routine));
}

void Runtime::keyTrap(TrapState state)
{
    machine_.keyTrap().set(state);
    checkpoint();
}

// The check point comes first, so an event already waiting goes to the old handler. onUserEvent
// keeps the same order.
void Runtime::onKey(EventTrap::Handler handler)
{
    checkpoint();
    machine_.keyTrap().setHandler(std::move(handler));
}

void Runtime::userEventTrap(TrapState state)
{
    machine_.userEventTrap().set(state);
    checkpoint();
}

void Runtime::onUserEvent(EventTrap::Handler handler)
{
    checkpoint();
    machine_.userEventTrap().setHandler(std::move(handler));
}

}  // namespace pc
