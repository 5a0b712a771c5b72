#include "kepdorv/screen_hardware.h"

#include <gtest/gtest.h>

#include <vector>

#include "harness/machine_fixture.h"

namespace {

using kepdorv::COLOUR_MODE;
using kepdorv::EGA_COLOUR;
using kepdorv::EGA_MONO;
using kepdorv::FELLEACHTERGROND;
using kepdorv::HERCULES;
using kepdorv::Kit;
using kepdorv::MONO_MODE;
using kepdorv::RETRACE;
using kepdorv::VGA_MCGA;
using kepdorv::XPALETTE;
using pc::Adapter;
using testing_pc::configFor;
using testing_pc::TestPc;

struct Write {
    std::uint16_t port;
    std::uint8_t value;
    friend bool operator==(const Write&, const Write&) = default;
};

std::vector<Write> writes(const pc::Machine& m)
{
    std::vector<Write> out;
    for (const auto& access : m.portLog()) {
        if (access.write) out.push_back({access.port, access.value});
    }
    return out;
}

// The BX values of the blink toggle calls (INT 10h AX=1003h).
std::vector<int> blinkCalls(const pc::Machine& m)
{
    std::vector<int> out;
    for (const auto& call : m.interruptLog()) {
        if (call.number == 0x10 && call.before[pc::Reg::Ax] == 0x1003) out.push_back(call.before[pc::Reg::Bx]);
    }
    return out;
}

struct BlinkCase {
    Adapter adapter;
    std::uint8_t videokaart;
    std::uint16_t port;
    bool bios;
};

void PrintTo(const BlinkCase& c, std::ostream* os) { *os << pc::adapterName(c.adapter); }

class BrightBackground : public ::testing::TestWithParam<BlinkCase> {};

TEST_P(BrightBackground, WritesThePortsAndCallsTheBiosOfItsAdapterClass)
{
    const auto& c = GetParam();
    TestPc t(configFor(c.adapter));
    Kit kit{t.runtime};
    kit.VIDEOKAART = c.videokaart;

    FELLEACHTERGROND(kit, kepdorv::YES);
    EXPECT_EQ(writes(t.machine), (std::vector<Write>{{c.port, 0x09}}));
    EXPECT_EQ(blinkCalls(t.machine), c.bios ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_FALSE(t.machine.video().blink());

    t.machine.clearLogs();
    FELLEACHTERGROND(kit, kepdorv::NO);
    EXPECT_EQ(writes(t.machine), (std::vector<Write>{{c.port, 0x29}}));
    EXPECT_EQ(blinkCalls(t.machine), c.bios ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_TRUE(t.machine.video().blink());
}

INSTANTIATE_TEST_SUITE_P(Adapters, BrightBackground,
                         ::testing::Values(BlinkCase{Adapter::Mda, MONO_MODE, 0x3B8, false},
                                           BlinkCase{Adapter::Hercules, MONO_MODE | HERCULES, 0x3B8, false},
                                           BlinkCase{Adapter::Cga, COLOUR_MODE, 0x3D8, false},
                                           BlinkCase{Adapter::Ega, COLOUR_MODE | EGA_COLOUR, 0x3D8, true},
                                           BlinkCase{Adapter::EgaMono, MONO_MODE | EGA_MONO, 0x3B8, true},
                                           BlinkCase{Adapter::Vga, COLOUR_MODE | EGA_COLOUR | VGA_MCGA, 0x3D8, true},
                                           BlinkCase{Adapter::VgaMono, MONO_MODE | EGA_MONO, 0x3B8, true},
                                           BlinkCase{Adapter::Mcga, COLOUR_MODE | VGA_MCGA, 0x3D8, true}));

struct PaletteCase {
    int colour;
    std::uint8_t dacRegister;
};

void PrintTo(const PaletteCase& c, std::ostream* os) { *os << "colour " << c.colour; }

class Palette : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(Palette, WritesTheDacRegisterOfTheColour)
{
    TestPc t;
    Kit kit{t.runtime};
    kit.VIDEOKAART = COLOUR_MODE | EGA_COLOUR | VGA_MCGA;
    XPALETTE(kit, static_cast<kepdorv::Integer>(GetParam().colour), 10, 20, 30);
    const std::vector<Write> expected{
        {0x3C6, 0xFF}, {0x3C8, GetParam().dacRegister}, {0x3C9, 10}, {0x3C9, 20}, {0x3C9, 30}};
    EXPECT_EQ(writes(t.machine), expected);
    EXPECT_EQ(t.machine.video().dacEntry(GetParam().dacRegister), (pc::Rgb{10, 20, 30}));
}

INSTANTIATE_TEST_SUITE_P(Colours, Palette,
                         ::testing::Values(PaletteCase{0, 0}, PaletteCase{5, 5}, PaletteCase{6, 20}, PaletteCase{7, 7},
                                           PaletteCase{8, 56}, PaletteCase{9, 57}, PaletteCase{15, 63},
                                           PaletteCase{16, 64}));

TEST(Palette, ChangesTheColourOnTheScreen)
{
    TestPc t;
    Kit kit{t.runtime};
    kit.VIDEOKAART = COLOUR_MODE | EGA_COLOUR | VGA_MCGA;
    XPALETTE(kit, 6, 63, 0, 100);  // blue above 63 keeps its low 6 bits
    EXPECT_EQ(t.machine.video().colour(6), (pc::Rgb{63, 0, 36}));
}

TEST(Palette, NothingWithoutVgaOrMcga)
{
    for (auto [adapter, videokaart] : {std::pair<Adapter, int>{Adapter::Ega, COLOUR_MODE | EGA_COLOUR},
                                       {Adapter::Cga, COLOUR_MODE},
                                       {Adapter::Mda, MONO_MODE},
                                       {Adapter::VgaMono, MONO_MODE | EGA_MONO}}) {
        TestPc t(configFor(adapter));
        Kit kit{t.runtime};
        kit.VIDEOKAART = static_cast<std::uint8_t>(videokaart);
        XPALETTE(kit, 6, 1, 2, 3);
        RETRACE(kit);
        EXPECT_TRUE(t.machine.portLog().empty()) << pc::adapterName(adapter);
    }
}

class Retrace : public ::testing::TestWithParam<Adapter> {};

TEST_P(Retrace, ReturnsAtTheStartOfARetrace)
{
    TestPc t(configFor(GetParam()));
    Kit kit{t.runtime};
    kit.VIDEOKAART = GetParam() == Adapter::Mcga ? COLOUR_MODE | VGA_MCGA : COLOUR_MODE | EGA_COLOUR | VGA_MCGA;
    for (int i = 0; i < 3; ++i) {
        t.machine.clearLogs();
        RETRACE(kit);
        const auto& log = t.machine.portLog();
        ASSERT_GE(log.size(), 2u);
        for (const auto& access : log) EXPECT_EQ(access.port, 0x3DA);
        EXPECT_TRUE(log.back().value & 0x08);
        EXPECT_FALSE(log[log.size() - 2].value & 0x08);
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, Retrace, ::testing::Values(Adapter::Vga, Adapter::Mcga));

}  // namespace
