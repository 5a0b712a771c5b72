// What the native displays make of a document, for the browser tests to hold
// the page against: the cells of the viewer's first screen (as the page's
// test hook returns them), the window's picture of that frame, and the
// print job that P sends to LPT1.
//
//   tavodoc_web_reference FOLDER OUT
// reads TAVO.DOC and TAVO.INH in FOLDER and writes OUT/screen.json,
// OUT/picture.argb (width and height as 32-bit numbers, then a pixel each,
// 0xAARRGGBB, little-endian) and OUT/print.prn.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "doubles/recording_printer.h"
#include "host/frame/frame.h"
#include "host/headless/headless.h"
#include "host/loop/lifecycle.h"
#include "host/web/screen_record.h"
#include "host/window/console_fonts.h"
#include "host/window/picture.h"
#include "pc/bios_keys.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "tavodoc/shell/viewer.h"

namespace {

// Runs the viewer until it has waited for the reader, after the script, for
// `quiet` of virtual time.
void run(host::HeadlessDisplay& display, const pc::MachineConfig& config, std::int64_t quiet, host::Frame& screen)
{
    display.setIdleAllowance(quiet);
    pc::Machine machine(config, display);
    pc::Runtime runtime(machine);
    tavodoc::Context context(runtime);
    try {
        tavodoc::runViewer(context);
    } catch (const host::MachineHalted&) {
    } catch (const pc::ProgramEnd&) {
    }
    screen.update(machine.video());
}

void writeLittleEndian(std::ofstream& out, std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    out.write(bytes, 4);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: tavodoc_web_reference FOLDER OUT\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1], out = argv[2];
    std::filesystem::create_directories(out);
    pc::MachineConfig config;
    config.directory = folder;

    host::HeadlessDisplay first;
    host::Frame screen;
    run(first, config, 0, screen);
    std::ofstream(out / "screen.json") << host::web::screenRecord(screen);

    const host::window::ConsoleFonts fonts;
    host::window::Picture picture(fonts);
    picture.draw(screen, {}, {});
    std::ofstream image(out / "picture.argb", std::ios::binary);
    writeLittleEndian(image, static_cast<std::uint32_t>(picture.format().dots));
    writeLittleEndian(image, static_cast<std::uint32_t>(picture.format().lines));
    for (const auto pixel : picture.pixels()) writeLittleEndian(image, pixel);

    const auto printer = std::make_shared<doubles::RecordingPrinter>();
    config.lpt1 = printer;
    host::HeadlessDisplay printing;
    printing.next(host::KeyPress{pc::keys::character('p')});
    host::Frame printed;
    run(printing, config, 60000000, printed);
    std::ofstream(out / "print.prn", std::ios::binary) << printer->received;
    return 0;
}
