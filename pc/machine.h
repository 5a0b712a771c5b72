#pragma once
// One emulated PC: video adapter, keyboard buffer, mouse driver, LPT1,
// speaker, clock, interrupt vectors, DOS files and I/O ports. A machine
// holds no global state, so tests can build as many as they like.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/adapter.h"
#include "pc/clock.h"
#include "pc/console.h"
#include "pc/dos_files.h"
#include "pc/drive.h"
#include "pc/event_trap.h"
#include "pc/interrupt_vectors.h"
#include "pc/keyboard.h"
#include "pc/keyboard_line.h"
#include "pc/mouse.h"
#include "pc/ports.h"
#include "pc/printer.h"
#include "pc/registers.h"
#include "pc/speaker.h"
#include "pc/tone_sink.h"
#include "pc/video.h"

namespace pc {

struct MachineConfig {
    Adapter adapter = Adapter::Vga;
    bool mouse = true;
    // The PC's drive, at its current directory; null: the host folder
    // `directory` serves as the drive.
    std::shared_ptr<Drive> drive;
    std::filesystem::path directory = ".";
    std::int64_t startMicrosOfDay = 12LL * 3600 * 1000000;
    // Where LPT1's bytes go; null: nothing is attached to the port.
    std::shared_ptr<PrinterTarget> lpt1;
    // Where the speaker's tones go; null means nowhere.
    std::shared_ptr<ToneSink> speaker;
    // Keep every port access and interrupt call for inspection.
    bool recordIo = false;
};

struct PortAccess {
    std::uint16_t port = 0;
    std::uint8_t value = 0;
    bool write = false;
};

struct InterruptCall {
    int number = 0;
    Registers before;
    Registers after;
};

class Machine {
public:
    Machine(MachineConfig config, Console& console);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    const MachineConfig& config() const { return config_; }
    Video& video() { return video_; }
    const Video& video() const { return video_; }
    Keyboard& keyboard() { return keyboard_; }
    Mouse& mouse() { return mouse_; }
    Printer& printer() { return printer_; }
    Speaker& speaker() { return speaker_; }
    const Clock& clock() const { return clock_; }
    DosFiles& files() { return files_; }
    InterruptVectors& vectors() { return vectors_; }
    // The F1 key trap and the user event trap of the runtime.
    EventTrap& keyTrap() { return keyTrap_; }
    EventTrap& userEventTrap() { return userEventTrap_; }
    Console& console() { return console_; }

    // Machine time, as the program reads it: a program that looks at the
    // clock may be waiting for it, so its next wait ends at the next tick.
    std::int64_t now()
    {
        clockWatched_ = true;
        return console_.now();
    }

    // The program's side.
    void interrupt(int number, Registers& regs);
    std::uint8_t in(std::uint16_t port);
    void out(std::uint16_t port, std::uint8_t value);
    // Memory as far as the PC has it here: the text video buffer at its
    // segment. Other addresses read FFh and ignore writes.
    std::uint8_t peek(std::uint16_t segment, std::uint16_t offset) const;
    void poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
    // Gives a routine of the program an address an interrupt vector can hold.
    FarPointer installRoutine(std::function<void()> routine);
    void poll();
    // Shows the screen and blocks until input arrives, or until the clock
    // ticks when the program has looked at it since its last wait: one that
    // did not can be moved on by nothing but input.
    void idle();
    // Shows the screen and blocks until input arrives or `micros` of machine
    // time have passed: a moment's wait for a device.
    void pause(std::int64_t micros);

    // The console's side: input from the host.
    // A key goes down the keyboard's line to the BIOS buffer.
    void keyPressed(BiosKey key);
    // Keys handed over that have not reached the BIOS buffer yet.
    bool keysOnTheWay() const { return !line_.empty(); }
    void mouseMoved(int mickeysRight, int mickeysDown) { mouse_.addMotion(mickeysRight, mickeysDown); }
    void mouseButtons(std::uint16_t mask) { mouse_.setButtons(mask); }
    // The Print-Screen key: hardware interrupt 5 through its vector.
    void printScreenPressed();

    const std::vector<PortAccess>& portLog() const { return portLog_; }
    const std::vector<InterruptCall>& interruptLog() const { return interruptLog_; }
    // Calls of functions the real PC's services have and this one does not
    // emulate; they returned with the registers as shown.
    const std::vector<InterruptCall>& unimplementedCalls() const { return unimplementedCalls_; }
    void clearLogs();

private:
    // Keys whose moment has come reach the BIOS buffer.
    void takeArrivedKeys();
    void keyArrived(BiosKey key);
    // A key the PC has no room for is lost with the BIOS's beep.
    void keyLost();
    // Returns false when the function called is not emulated.
    bool dispatch(int number, Registers& regs);
    // Where an address falls in the text video buffer, if it does.
    std::optional<std::size_t> videoOffset(std::uint16_t segment, std::uint16_t offset) const;

    MachineConfig config_;
    Console& console_;
    std::shared_ptr<ToneSink> toneSink_;
    Video video_;
    Keyboard keyboard_;
    KeyboardLine line_;
    std::int64_t beepEnd_ = 0;
    Mouse mouse_;
    Printer printer_;
    Speaker speaker_;
    Clock clock_;
    DosFiles files_;
    InterruptVectors vectors_;
    Ports ports_;
    EventTrap keyTrap_;
    EventTrap userEventTrap_;
    std::map<std::uint32_t, std::function<void()>> routines_;
    std::int64_t busReads_ = 0;
    bool clockWatched_ = true;
    std::vector<PortAccess> portLog_;
    std::vector<InterruptCall> interruptLog_;
    std::vector<InterruptCall> unimplementedCalls_;
};

}  // namespace pc
