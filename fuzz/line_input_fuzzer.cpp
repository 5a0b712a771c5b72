// The line-input field fed a fuzzed stream of keys and mouse motion, used
// again and again as the search uses it, sometimes with the search help on
// F1: what each use returns, the buffer and its edited flag follow the
// field's state table, and at every wait the screen shows the field as it
// must be and nothing else changed.

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "check.h"
#include "field_model.h"
#include "fuzz_pc.h"
#include "pc/bios_keys.h"
#include "screen.h"
#include "tavodoc/interaction/line_input.h"
#include "tavodoc/shell/adapter_detection.h"
#include "tavodoc/shell/trap_handlers.h"

namespace {

// Keys that mean something to the field or around it, besides raw ones.
constexpr pc::BiosKey kKeys[] = {
    pc::keys::Enter, pc::keys::Esc, pc::keys::Backspace, pc::keys::Space, pc::keys::Tab, pc::keys::Left, pc::keys::Up,
    pc::keys::F1,    pc::keys::Del, {'a', 0x1E},         {'Z', 0x2C},     {'~', 0x29},   {127, 0x0E},    {128, 0},
    {255, 0},        {'1', 0x02},   {8, 0x23},           {13, 0x32},
};

// The code the field gets for a key: minus the scan code of an extended key.
int codeOf(pc::BiosKey key) { return key.extended() ? -key.scan : key.ascii; }

void write(fuzz::Screen& screen, int row, int column, const std::string& text, std::uint8_t attribute)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        screen.at(row, column + static_cast<int>(i)) = {static_cast<std::uint8_t>(text[i]), attribute};
}

std::string clean(std::string text)
{
    for (char& c : text) c = static_cast<char>(32 + static_cast<unsigned char>(c) % 95);
    return text.substr(0, 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const int row = in.ConsumeIntegralInRange(1, 24);
    const int column = in.ConsumeIntegralInRange(1, 21);
    // With the search help on F1 the field is drawn in the help colours, as
    // the search draws it; without, F1 is a key like any other.
    const bool help = in.ConsumeBool();
    const int fore = help ? 11 : in.ConsumeIntegralInRange(0, 31);
    const int back = help ? 1 : in.ConsumeIntegralInRange(0, 7);
    const bool edited = in.ConsumeBool();
    const std::string text = clean(in.ConsumeRandomLengthString(24));

    const bool mouse = in.ConsumeBool();
    pc::MachineConfig config;
    config.mouse = mouse;
    fuzz::FuzzPc pc(std::move(config));
    auto& ctx = pc.ctx;
    ctx.VIDEOKAART = tavodoc::detectAdapterClass(pc.runtime);
    ctx.MUISJA = mouse ? kepdorv::YES : kepdorv::NO;
    ctx.REGELS = 25;
    ctx.INVOER = text;
    ctx.EDITED = edited ? kepdorv::YES : kepdorv::NO;
    fuzz::fillWithPattern(pc.machine.video(), static_cast<std::uint8_t>(size));
    if (help) {
        pc.runtime.onKey([&ctx] { tavodoc::SHOWSEARCHHELP(ctx); });
        pc.runtime.keyTrap(pc::TrapState::On);
    }
    const auto attribute = static_cast<std::uint8_t>((fore & 15) | (back << 4) | ((fore & 16) ? 0x80 : 0));

    fuzz::FieldModel field(text, edited);
    fuzz::Screen expected(pc.machine.video());
    std::optional<std::string> result;
    pc.display.setIdleHook([&](pc::Machine& machine, std::int64_t until) {
        // A key still coming down the keyboard's line has not reached the field.
        if (machine.keyboard().size() != 0 || machine.keysOnTheWay()) {
            pc.display.advanceTo(until);
            return;
        }
        // While the search help is up, F1 is off and the field is covered.
        const bool covered = help && machine.keyTrap().state() == pc::TrapState::Off;
        if (!covered) {
            const auto fault = fuzz::firstDifference(expected, fuzz::Screen(machine.video()));
            if (!fault.empty()) fuzz::fail("while it waits the screen shows the field and nothing else", fault);
        }
        if (in.remaining_bytes() == 0) throw host::MachineHalted();
        const auto kind = in.ConsumeIntegral<std::uint8_t>();
        if (kind >= 224) {
            // Mouse motion reaches the field as a cursor key or not at all.
            if (!covered)
                host::deliver(machine,
                              host::MouseMove{in.ConsumeIntegral<std::int8_t>(), in.ConsumeIntegral<std::int8_t>()});
            pc.display.advanceTo(until);
            return;
        }
        const pc::BiosKey key =
            kind < 128 ? kKeys[kind % std::size(kKeys)]
                       : pc::BiosKey{in.ConsumeIntegral<std::uint8_t>(), in.ConsumeIntegral<std::uint8_t>()};
        host::deliver(machine, host::KeyPress{key});
        if (help && key == pc::keys::F1 && !covered) return;  // opens the search help
        const auto step = field.key(codeOf(key));
        if (step.wiped) write(expected, row, column, std::string(60, ' '), attribute);
        if (step.result) {
            result = step.result;
        } else {
            write(expected, row, column, field.text() + "_ ", attribute);
        }
    });
    try {
        for (;;) {
            pc.runtime.locate(row, column);
            pc.runtime.color(fore, back);
            write(expected, row, column, field.text() + "_ ", attribute);
            result.reset();
            const auto returned = tavodoc::TEXTINPUT(ctx);
            if (!result) fuzz::fail("the field returns only on Enter or Esc");
            if (returned != *result)
                fuzz::fail("the field returns its text without outer blanks, or \"\" on Esc", returned);
            fuzz::require(ctx.INVOER == field.text(), "the buffer follows the state table");
            fuzz::require((ctx.EDITED != 0) == field.edited(), "the edited flag follows the state table");
        }
    } catch (const host::MachineHalted&) {
    }
    return 0;
}
