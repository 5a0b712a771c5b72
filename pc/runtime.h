#pragma once
// The language runtime the program calls: the services of a compiled BASIC
// program on this PC. Rows and columns count from 1 here. Every call is a
// check point: on entry it serves the event traps that have an event waiting.
// Switching a trap serves them just after the switch, as a statement
// boundary would, so switching a trap off drops its waiting event first.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "pc/event_trap.h"
#include "pc/interrupt_vectors.h"
#include "pc/machine.h"
#include "pc/registers.h"

namespace pc {

// Thrown when the program ends its process; it carries nothing.
class ProgramEnd : public std::exception {
public:
    const char* what() const noexcept override { return "program ended"; }
};

// Thrown out of lprint or endPrintJob when the printer-wait handler gives up.
class PrinterWaitCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "wait for the printer cancelled"; }
};

// The colour all output is written in: foreground 0 to 31 (16 and up
// blink), background 0 to 7.
struct TextColour {
    int foreground = 7;
    int background = 0;
    friend bool operator==(const TextColour&, const TextColour&) = default;
};

class Runtime {
public:
    // The longest string a line of a text file is read into; the rest of a
    // longer line is skipped.
    static constexpr std::size_t kMaxLineLength = 64 * 1024;

    explicit Runtime(Machine& machine)
        : machine_(machine)
    {
    }

    // Screen. `screen` with mode 0 keeps or selects 80-column text; `width`
    // asks for 25, 43 or 50 rows and leaves 25 where the adapter can't.
    void screen(int mode, int colourSwitch = 0, int activePage = 0, int visualPage = 0);
    void width(int columns, int rows);
    // Foreground 0 to 31 (16 and up blink), background 0 to 15 (shown 0 to 7).
    void color(int foreground, int background);
    void color(int foreground, int background, int border);
    // The current colour, which a program can set but BASIC cannot read back:
    // for a routine that must leave it as it found it.
    TextColour currentColour();
    void cls();
    void locate(int row, int column);
    void showCursor(bool visible);
    int csrlin();
    int pos();
    // Writes every byte as its glyph at the cursor; text past column 80
    // wraps, and wrapping past the last row scrolls the screen.
    void print(std::string_view text);
    // The same, then a line end; a line end on the last row scrolls.
    void printLine(std::string_view text = {});
    // PRINT USING: the numbers written through a picture such as "###".
    void printUsing(std::string_view picture, std::initializer_list<int> numbers);

    // Keyboard: "" when no key waits, one character, or character 0 and
    // the scan code of an extended key.
    std::string inkey();
    bool keyWaiting();

    // Time and sound.
    float timer();
    // A plain delay: no key is read, traps are served meanwhile.
    void delay(double seconds);
    // Queues a tone; waits while the speaker's queue is full.
    void sound(double frequency, double ticks);

    // DOS files, by file number.
    std::optional<std::string> findFile(std::string_view name);
    FileError open(int number, std::string_view name);
    bool eof(int number);
    FileError lineInput(int number, std::string& line);
    void close(int number);

    // LPT1: throws PrinterFault when the printer does not take the bytes.
    // While it takes none for now, lprint waits: every pass is a check
    // point and a moment of idling, and asks the printer-wait handler.
    void lprint(std::string_view bytes);
    // The print job is complete; waits as lprint does while the printer
    // finishes it, and throws PrinterFault when the printer does not take it.
    void endPrintJob();
    // Gives up a print job: what the printer still holds of it is dropped.
    void abandonPrintJob();
    // Asked at every pass of a wait for the printer; true ends the wait
    // with PrinterWaitCancelled.
    void onPrinterWait(std::function<bool()> cancel);

    // The hardware as a program reaches it.
    void interrupt(int number, Registers& regs);
    // The same call as no check point: for the way out after an error,
    // when no trap handler may run and the display is not to be asked.
    void interruptWithoutCheckPoint(int number, Registers& regs);
    std::uint8_t inp(std::uint16_t port);
    void out(std::uint16_t port, std::uint8_t value);
    std::string readMemory(std::uint16_t segment, std::uint16_t offset, std::size_t count);
    void writeMemory(std::uint16_t segment, std::uint16_t offset, std::string_view bytes);
    FarPointer routineAddress(std::function<void()> routine);

    // The two event traps: the F1 key and the user event.
    void keyTrap(TrapState state);
    void onKey(EventTrap::Handler handler);
    void userEventTrap(TrapState state);
    void onUserEvent(EventTrap::Handler handler);
    // Raises the user event. Safe from an interrupt routine: no check point.
    void setUEvent() { machine_.userEventTrap().note(); }

    void checkpoint();
    // Nothing to do: presents the screen and blocks until input arrives, or
    // the next tick when the program has looked at the clock since its last
    // wait.
    void idle();
    [[noreturn]] void end();

private:
    void writeCharacter(std::uint8_t character);
    void lineFeed();
    void syncCursor();
    void waitForPrinter();

    Machine& machine_;
    std::uint8_t attribute_ = 0x07;
    int row_ = 0;
    int column_ = 0;
    // The last column was written; the next character or line end wraps.
    bool pendingWrap_ = false;
    std::function<bool()> printerWaitCancels_;
};

}  // namespace pc
