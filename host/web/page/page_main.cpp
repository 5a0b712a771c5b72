// The program the page runs: the viewer on the page's display, with the
// document the page put on the PC's drive. After the viewer's farewell the
// page offers to start it again; a new document switches the PC off and
// starts it anew with that one. The page's script calls in here with the
// reader's input.

#include <emscripten.h>
#include <exception>
#include <memory>
#include <string>

#include "host/frame/frame.h"
#include "host/loop/lifecycle.h"
#include "host/web/browser_page.h"
#include "host/web/page_display.h"
#include "host/web/page_printer.h"
#include "host/web/page_speaker.h"
#include "host/web/screen_record.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "tavodoc/shell/viewer.h"

namespace {

constexpr const char* kDrive = "/drive";
constexpr const char* kFonts = "/fonts";

host::web::PageDisplay* running = nullptr;
// The screen a run left behind it.
host::Frame lastScreen;
bool startAgain = false;

// Runs the viewer once; false when the page switched it off.
bool runViewer(host::web::BrowserPage& page, const host::window::ConsoleFonts& fonts)
{
    host::web::PageDisplay display(page, fonts);
    host::web::PageSpeaker speaker(page, [&display] { return display.now(); });
    display.attach(speaker);
    pc::MachineConfig config;
    config.adapter = page.adapter();
    config.directory = kDrive;
    config.startMicrosOfDay = page.localMicrosOfDay();
    config.lpt1 = std::make_shared<host::web::PagePrinter>(page);
    config.speaker = std::shared_ptr<pc::ToneSink>(&speaker, [](pc::ToneSink*) {});
    pc::Machine machine(config, display);
    pc::Runtime runtime(machine);
    tavodoc::Context context(runtime);
    running = &display;
    struct Leave {
        host::web::PageDisplay& display;
        ~Leave()
        {
            lastScreen = display.frame();
            running = nullptr;
        }
    } leave{display};
    try {
        tavodoc::runViewer(context);
    } catch (const pc::ProgramEnd&) {
        display.showLast(machine);
        return true;
    } catch (const host::SwitchedOff&) {
        return false;
    }
}

}  // namespace

extern "C" {

// Returns 1 when the browser must not act on the key too, 2 when it asks
// for full screen.
EMSCRIPTEN_KEEPALIVE int tavodoc_key_down(const char* code, const char* key, int modifiers)
{
    if (!running) return 0;
    const auto outcome =
        running->input().keyDown(host::web::DomKey{code, key, (modifiers & 1) != 0, (modifiers & 2) != 0,
                                                   (modifiers & 4) != 0, (modifiers & 8) != 0, (modifiers & 16) != 0});
    if (outcome.kind == host::web::DomKeyOutcome::Kind::FullScreen) return 2;
    return outcome.kept ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void tavodoc_mouse_moved(double x, double y, double boxWidth, double boxHeight)
{
    if (running) running->input().mouseMoved(x, y, boxWidth, boxHeight, running->frame().rows());
}

EMSCRIPTEN_KEEPALIVE void tavodoc_mouse_buttons(int mask)
{
    if (running) running->input().buttons(static_cast<std::uint16_t>(mask));
}

EMSCRIPTEN_KEEPALIVE void tavodoc_wheel(int steps)
{
    if (running) running->input().wheel(steps);
}

// The reader starts the viewer again, or gave it another document.
EMSCRIPTEN_KEEPALIVE void tavodoc_start_again()
{
    startAgain = true;
    if (running) running->switchOff();
}

EMSCRIPTEN_KEEPALIVE const char* tavodoc_screen()
{
    static std::string record;
    record = host::web::screenRecord(running ? running->frame() : lastScreen);
    return record.c_str();
}
}

int main()
{
    host::web::BrowserPage page;
    try {
        const host::window::ConsoleFonts fonts(kFonts);
        for (;;) {
            page.takeDocument();
            startAgain = false;
            if (runViewer(page, fonts)) {
                page.programEnded(false);
                while (!startAgain) page.wait(host::kUntilWoken);
            }
        }
    } catch (const std::exception& e) {
        emscripten_log(EM_LOG_ERROR, "tavodoc: %s", e.what());
        page.programEnded(true);
    }
    return 1;
}
