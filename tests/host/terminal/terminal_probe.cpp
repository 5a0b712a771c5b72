// A small program for the emulated PC that tests the terminal display: it
// fills the screen with every code and every colour pair, then logs the BIOS
// codes of the keys it reads, the mouse motion and buttons, and Print-Screen
// interrupts, one line each, to the file named by its first argument.
// Keys: q ends, b toggles bright backgrounds, r toggles 25 and 50 rows,
// p makes brown red through the DAC, c shows the cursor at row 20 column 10,
// o makes the border blue, f starts rewriting the whole screen at every
// pass (a flood of output for a terminal that stops reading).

#include <cstdio>
#include <string>

#include "host/terminal/terminal_display.h"
#include "pc/machine.h"
#include "pc/runtime.h"

namespace {

using pc::Reg;
using pc::Registers;

void fillScreen(pc::Runtime& rt, pc::Video& video)
{
    for (int code = 0; code < 256; ++code) video.put(code / 80, code % 80, static_cast<std::uint8_t>(code), 0x07);
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < 16; ++foreground) {
            const auto attribute = static_cast<std::uint8_t>(foreground | background << 4);
            for (int i = 0; i < 5; ++i)
                video.put(5 + background, foreground * 5 + i, static_cast<std::uint8_t>('A' + foreground), attribute);
        }
    }
    for (int background = 0; background < 8; ++background) {
        video.put(14, background, 'Z', static_cast<std::uint8_t>(0x80 | background << 4 | 15));
    }
    rt.showCursor(false);
}

Registers call(pc::Runtime& rt, int number, std::uint16_t ax, std::uint16_t bx = 0)
{
    Registers regs;
    regs[Reg::Ax] = ax;
    regs[Reg::Bx] = bx;
    rt.interrupt(number, regs);
    return regs;
}

void run(pc::Runtime& rt, pc::Video& video, std::FILE* log)
{
    auto note = [log](const std::string& line) {
        std::fprintf(log, "%s\n", line.c_str());
        std::fflush(log);
    };
    const auto printScreen = rt.routineAddress([&] { note("print-screen"); });
    Registers set;
    set[Reg::Ax] = 0x2505;
    set[Reg::Ds] = printScreen.segment;
    set[Reg::Dx] = printScreen.offset;
    rt.interrupt(0x21, set);
    call(rt, 0x33, 0);
    fillScreen(rt, video);
    note("ready");

    bool bright = false, flood = false;
    std::uint16_t buttons = 0;
    for (int pass = 0;; ++pass) {
        bool busy = flood;
        if (flood) {
            for (int cell = 0; cell < 80 * 25; ++cell)
                video.put(cell / 80, cell % 80, static_cast<std::uint8_t>('A' + (cell + pass) % 26),
                          static_cast<std::uint8_t>((cell + pass) % 0x7F + 1));
        }
        if (!call(rt, 0x16, 0x0100).flag(pc::kZeroFlag)) {
            busy = true;
            const auto key = call(rt, 0x16, 0x0000)[Reg::Ax];
            char line[32];
            std::snprintf(line, sizeof line, "key %02X %02X", key & 0xFF, key >> 8);
            note(line);
            switch (key & 0xFF) {
            case 'q': return;
            case 'b':
                bright = !bright;
                call(rt, 0x10, 0x1003, bright ? 0 : 1);
                note(bright ? "bright" : "blink");
                break;
            case 'r':
                rt.width(80, video.rows() == 25 ? 50 : 25);
                fillScreen(rt, video);
                note("rows " + std::to_string(video.rows()));
                break;
            case 'p':
                rt.out(0x3C8, 20);
                for (int v : {63, 0, 0}) rt.out(0x3C9, static_cast<std::uint8_t>(v));
                note("palette");
                break;
            case 'o':
                rt.color(7, 0, 1);
                note("border");
                break;
            case 'f':
                flood = true;
                note("flood");
                break;
            case 'c':
                rt.locate(20, 10);
                rt.showCursor(true);
                note("cursor");
                break;
            default: break;
            }
        }
        const auto motion = call(rt, 0x33, 0x0B);
        if (motion[Reg::Cx] || motion[Reg::Dx]) {
            busy = true;
            note("motion " + std::to_string(static_cast<std::int16_t>(motion[Reg::Cx])) + " " +
                 std::to_string(static_cast<std::int16_t>(motion[Reg::Dx])));
        }
        const auto state = call(rt, 0x33, 3)[Reg::Bx];
        if (state != buttons) {
            busy = true;
            buttons = state;
            note("buttons " + std::to_string(buttons));
        }
        if (!busy) rt.idle();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 64;
    std::FILE* log = std::fopen(argv[1], "w");
    if (!log) return 66;
    int signal = 0;
    try {
        host::terminal::TerminalDisplay display;
        pc::Machine machine(pc::MachineConfig{}, display);
        pc::Runtime runtime(machine);
        run(runtime, machine.video(), log);
    } catch (const host::terminal::TerminalUnavailable& e) {
        std::fprintf(stderr, "probe: %s\n", e.what());
        return 2;
    } catch (const host::HostSignal& s) {
        signal = s.number();
    }
    std::fclose(log);
    if (signal) host::dieBy(signal);
    return 0;
}
