// One fuzzed document line painted by the colour interpreter from column 2
// of a row, starting in a fuzzed colour, over a screen full of a pattern:
// only cells of that row in columns 2 to 77 change; characters and
// attributes are those the colour rules give; afterwards the cursor is in
// column 1 of the next row, the colour is the one the last sequence set and
// the F1 trap is on, whatever the line holds: signs, fractions, hexadecimal
// digits and blanks inside numbers, numbers beyond 16 bits, sequences with
// no "m" and text past the row's end. An F1 press while the line is painted
// waits until the whole line is on the screen.

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "check.h"
#include "colour_model.h"
#include "fuzz_pc.h"
#include "pc/bios_keys.h"
#include "screen.h"
#include "tavodoc/document/colour_interpreter.h"

namespace {

std::string cellFault(int row, int column, const fuzz::Cell& got, const fuzz::Cell& want)
{
    return "row " + std::to_string(row) + " column " + std::to_string(column) + ": got " +
           std::to_string(got.character) + "/" + std::to_string(got.attribute) + ", want " +
           std::to_string(want.character) + "/" + std::to_string(want.attribute);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const int row = in.ConsumeIntegralInRange(2, 24);
    const int fore = in.ConsumeIntegralInRange(0, 31);
    const int back = in.ConsumeIntegralInRange(0, 7);
    // The check point of the painting at which F1 is pressed, if any.
    const int f1At = in.ConsumeIntegralInRange(-1, 64);
    const auto seed = in.ConsumeIntegral<std::uint8_t>();
    const std::string line = in.ConsumeRemainingBytesAsString();

    fuzz::FuzzPc pc;
    auto& runtime = pc.runtime;
    fuzz::fillWithPattern(pc.machine.video(), seed);
    int helpCalls = 0;
    std::string rowWhenHelped;
    runtime.onKey([&] {
        ++helpCalls;
        rowWhenHelped = fuzz::Screen(pc.machine.video()).text(row, 1, 80);
    });
    runtime.keyTrap(pc::TrapState::On);
    runtime.locate(row, 2);
    runtime.color(fore, back);
    const fuzz::Screen before(pc.machine.video());

    int checkPoints = 0;
    bool f1Pressed = false;
    pc.display.when(
        [&](pc::Machine&) {
            f1Pressed = checkPoints++ == f1At;
            return f1Pressed;
        },
        host::KeyPress{pc::keys::F1});
    tavodoc::SHOWANSI(pc.ctx, line);
    const bool helped = f1Pressed;

    const fuzz::Screen after(pc.machine.video());
    const auto model = fuzz::paintLine(line, fuzz::attributeOf(fore, back));
    for (int r = 1; r <= after.rows(); ++r) {
        for (int column = 1; column <= 80; ++column) {
            const auto& got = after.at(r, column);
            const bool painted =
                r == row && column >= fuzz::PaintedRow::kFirstColumn && column <= fuzz::PaintedRow::kLastColumn;
            if (!painted) {
                if (!(got == before.at(r, column)))
                    fuzz::fail("only columns 2 to 77 of the row change",
                               cellFault(r, column, got, before.at(r, column)));
                continue;
            }
            const auto& want = model.at(column);
            if (got.character != want.character || got.attribute != want.attribute)
                fuzz::fail("each cell of the row is painted by the colour rules",
                           cellFault(r, column, got, {want.character, want.attribute}));
        }
    }
    fuzz::require(pc.machine.keyTrap().state() == pc::TrapState::On, "the F1 trap is on after a line");
    fuzz::require(helpCalls == (helped ? 1 : 0), "an F1 press while painting is served once");
    if (helped && rowWhenHelped != after.text(row, 1, 80)) fuzz::fail("F1 is served only once the line is painted");
    fuzz::require(pc.machine.keyboard().size() == 0, "a trapped F1 never reaches the keyboard buffer");
    fuzz::require(runtime.csrlin() == row + 1 && runtime.pos() == 1, "the cursor ends in column 1 of the next row");
    runtime.print("\xDB");
    fuzz::require(pc.machine.video().attribute(row, 0) == model.colourAfter,
                  "the colour in force afterwards is the one the line left");
    return 0;
}
