// A fuzzed TAVO.DOC loaded by the viewer: the line store, LENGTE and
// EERSTEREGEL as loading must leave them, the cut-off notice exactly when
// 999 lines have been read, and the first screenful, the counter and the
// title bar as the loader draws them.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>

#include "check.h"
#include "colour_model.h"
#include "dos_text.h"
#include "fuzz_pc.h"
#include "line_store.h"
#include "number_picture.h"
#include "scratch_directory.h"
#include "screen.h"
#include "tavodoc/shell/viewer.h"

namespace {

constexpr std::size_t kLongestLine = 64 * 1024;
constexpr pc::BiosKey kSpace{' ', 0x39};
const std::string kTitle = "Uitleg voor het spel TAVO";

std::string rowFault(const fuzz::Screen& screen, int row, const fuzz::PaintedRow& model)
{
    for (int column = fuzz::PaintedRow::kFirstColumn; column <= fuzz::PaintedRow::kLastColumn; ++column) {
        const auto& want = model.at(column);
        const auto& got = screen.at(row, column);
        if (got.character != want.character || got.attribute != want.attribute)
            return "row " + std::to_string(row) + " column " + std::to_string(column);
    }
    return {};
}

// The cut-off notice, centred in the message box on rows 12 and 13.
bool showsCutOffNotice(const fuzz::Screen& screen)
{
    const std::string first = "Van bestand TAVO.DOC worden alleen de eerste 999 regels gelezen...";
    const std::string second = "Druk op een toets om door te gaan.";
    return screen.text(12, 40 - static_cast<int>(first.size()) / 2, static_cast<int>(first.size())) == first &&
           screen.text(13, 40 - static_cast<int>(second.size()) / 2, static_cast<int>(second.size())) == second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const auto adapter = static_cast<pc::Adapter>(in.ConsumeIntegralInRange<int>(0, 7));
    const bool mouse = in.ConsumeBool();
    const auto runLength = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::size_t>(0, 2 * kLongestLine) : 0;
    const auto runAt = in.ConsumeIntegral<std::uint16_t>();
    std::string document = in.ConsumeRemainingBytesAsString();
    document.insert(std::min<std::size_t>(runAt, document.size()), runLength, 'x');

    fuzz::writeFile(fuzz::scratchDirectory() / "TAVO.DOC", document);
    pc::MachineConfig config;
    config.adapter = adapter;
    config.mouse = mouse;
    config.directory = fuzz::scratchDirectory();
    fuzz::FuzzPc pc(std::move(config));
    auto& ctx = pc.ctx;

    auto read = fuzz::dosTextLines(document);
    for (auto& line : read) line.resize(std::min(line.size(), kLongestLine));
    const auto expected = fuzz::expectedStore(read);

    int notices = 0;
    // While loading, the viewer waits only in a message box; once the store
    // is complete, its first wait is for a command, and the run ends there.
    pc.display.setIdleHook([&](pc::Machine& machine, std::int64_t until) {
        if (fuzz::loadingFinished(ctx)) throw host::MachineHalted();
        if (machine.keyboard().size() != 0) {
            pc.display.advanceTo(until);
            return;
        }
        const fuzz::Screen screen(machine.video());
        if (!showsCutOffNotice(screen)) fuzz::fail("the only message while loading is the cut-off notice");
        ++notices;
        host::deliver(machine, host::KeyPress{kSpace});
    });
    try {
        tavodoc::runViewer(ctx);
    } catch (const host::MachineHalted&) {
    } catch (const pc::ProgramEnd&) {
        fuzz::fail("an existing document is loaded, not given up");
    }

    if (const auto fault = fuzz::storeFault(ctx, expected); !fault.empty())
        fuzz::fail("the store holds the document as read", fault);
    if (notices != (expected.cutOff ? 1 : 0))
        fuzz::fail("the cut-off notice shows once exactly when 999 lines are read");

    const fuzz::Screen screen(pc.machine.video());
    if (const auto fault = fuzz::titleBarFault(screen, kTitle); !fault.empty())
        fuzz::fail("after loading the top bar shows the title", fault);
    const int n = std::min(static_cast<int>(read.size()), fuzz::kMostLines);
    const std::string counter = n == 0 ? "  0/  0" : "  1/" + fuzz::numberPicture(3, n);
    if (screen.text(25, 72, 7) != counter) fuzz::fail("the counter shows 1 and the lines read", screen.text(25, 72, 7));
    for (int line = 1; line <= std::min(n, 23); ++line) {
        const auto model = fuzz::paintLine(ctx.REGEL[static_cast<std::size_t>(line)], 0x07);
        if (const auto fault = rowFault(screen, line + 1, model); !fault.empty())
            fuzz::fail("the first screenful shows each line painted from grey on black", fault);
    }
    for (int row = n + 2; row <= 24; ++row) {
        if (screen.text(row, 1, 80).find("[END OF FILE]") != std::string::npos)
            fuzz::fail("the loader paints no row past the document's lines", std::to_string(row));
    }
    return 0;
}
