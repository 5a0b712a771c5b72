/*
 * Reads and writes the video ports through the runtime and checks what the emulated adapter makes
 * of them. The cases cover the status ports with their moving retrace bits, the colour registers
 * of the DAC, the blink bit of the mode control ports, and the log of port accesses. Which port
 * answers depends on the adapter, so most suites build their TestPc from configFor() and also
 * check that a port of another adapter has no effect.
 */
#include <gtest/gtest.h>

#include <set>

#include "harness/machine_fixture.h"

namespace {

using pc::Adapter;
using testing_pc::configFor;
using testing_pc::TestPc;

// The values bit 3 (or bit 7) takes over many reads of a status port.
std::set<int> bitValues(TestPc& t, std::uint16_t port, int mask, int reads = 40000)
{
    // Two values in the set mean that the bit was seen both clear and set; one value means that it
    // stood still for all the reads.
    std::set<int> seen;
    for (int i = 0; i < reads; ++i) seen.insert(t.runtime.inp(port) & mask);
    return seen;
}

struct StatusCase {
    Adapter adapter;
    bool retrace3DA;   // 3DAh bit 3 toggles
    bool toggles3BA7;  // 3BAh bit 7 toggles
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << pc::adapterName(c.adapter); }

class StatusPorts : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusPorts, RetraceBitsFollowTheAdapter)
{
    TestPc t(configFor(GetParam().adapter));
    EXPECT_EQ(bitValues(t, 0x3DA, 0x08).size() == 2, GetParam().retrace3DA);
    EXPECT_EQ(bitValues(t, 0x3BA, 0x80).size() == 2, GetParam().toggles3BA7);
}

// Hercules is the one adapter here whose 3BAh bit 7 moves, which is how programs tell it from an
// MDA. The monochrome EGA and VGA have no toggling bit at 3DAh.
INSTANTIATE_TEST_SUITE_P(
    Adapters, StatusPorts,
    ::testing::Values(StatusCase{Adapter::Mda, false, false}, StatusCase{Adapter::Hercules, false, true},
                      StatusCase{Adapter::Cga, true, false}, StatusCase{Adapter::Ega, true, false},
                      StatusCase{Adapter::EgaMono, false, false}, StatusCase{Adapter::Vga, true, false},
                      StatusCase{Adapter::VgaMono, false, false}, StatusCase{Adapter::Mcga, true, false}));

TEST(StatusPorts, AbsentPortReadsAllOnes)
{
    TestPc t(configFor(Adapter::Mda));
    // No device answers at the colour status port of a monochrome PC, so the read gives 0xFF.
    EXPECT_EQ(t.runtime.inp(0x3DA), 0xFF);
    TestPc colour(configFor(Adapter::Cga));
    EXPECT_EQ(colour.runtime.inp(0x3BA), 0xFF);
}

TEST(DacPorts, IndexThenRedGreenBlue)
{
    TestPc t;
    t.runtime.out(0x3C8, 20);
    // The index is written once for six values: after each red, green and blue the DAC moves to
    // the next register, so 63, 62, 61 go to register 20 and 1, 2, 3 to 21.
    for (int v : {63, 62, 61, 1, 2, 3}) t.runtime.out(0x3C9, static_cast<std::uint8_t>(v));
    EXPECT_EQ(t.machine.video().dacEntry(20), (pc::Rgb{63, 62, 61}));
    EXPECT_EQ(t.machine.video().dacEntry(21), (pc::Rgb{1, 2, 3}));
    // Brown is text colour 6, shown through DAC register 20.
    EXPECT_EQ(t.machine.video().colour(6), (pc::Rgb{63, 62, 61}));
    // Intensities keep 6 bits.
    t.runtime.out(0x3C8, 1);
    for (int v : {0xFF, 0x40, 0x7F}) t.runtime.out(0x3C9, static_cast<std::uint8_t>(v));
    // With the upper two bits dropped, 0xFF becomes 63, 0x40 becomes 0 and 0x7F becomes 63.
    EXPECT_EQ(t.machine.video().dacEntry(1), (pc::Rgb{63, 0, 63}));
}

TEST(DacPorts, EgaHasNoDac)
{
    TestPc t(configFor(Adapter::Ega));
    // Taken before the writes, as they must leave the colour as it was.
    const auto brown = t.machine.video().colour(6);
    t.runtime.out(0x3C8, 20);
    for (int i = 0; i < 3; ++i) t.runtime.out(0x3C9, 63);
    EXPECT_EQ(t.machine.video().colour(6), brown);
}

struct ModeControlCase {
    Adapter adapter;
    std::uint16_t port;
    bool changesBlink;
};

void PrintTo(const ModeControlCase& c, std::ostream* os)
{
    *os << pc::adapterName(c.adapter) << " port " << std::hex << c.port;
}

class ModeControl : public ::testing::TestWithParam<ModeControlCase> {};

TEST_P(ModeControl, BitFiveIsBlinking)
{
    TestPc t(configFor(GetParam().adapter));
    t.runtime.out(GetParam().port, 0x09);
    // 0x09 has bit 5 clear. A port the adapter listens to turns blinking off; at a port it
    // ignores, blinking stays on as it was at the start.
    EXPECT_EQ(t.machine.video().blink(), !GetParam().changesBlink);
    // 0x29 is 0x09 with bit 5 (0x20) added, so blinking is on in both kinds of case.
    t.runtime.out(GetParam().port, 0x29);
    EXPECT_TRUE(t.machine.video().blink());
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, ModeControl,
    ::testing::Values(ModeControlCase{Adapter::Cga, 0x3D8, true}, ModeControlCase{Adapter::Mda, 0x3B8, true},
                      ModeControlCase{Adapter::Hercules, 0x3B8, true}, ModeControlCase{Adapter::Vga, 0x3D8, false},
                      ModeControlCase{Adapter::Ega, 0x3D8, false}, ModeControlCase{Adapter::Cga, 0x3B8, false}));

TEST(PortLog, RecordsReadsAndWrites)
{
    TestPc t;
    t.runtime.out(0x3C6, 0xFF);
    t.runtime.inp(0x3DA);
    const auto& log = t.machine.portLog();
    // Exactly two entries, in the order of the calls, so start-up must not have logged accesses of
    // its own.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].port, 0x3C6);
    EXPECT_EQ(log[0].value, 0xFF);
    EXPECT_TRUE(log[0].write);
    EXPECT_EQ(log[1].port, 0x3DA);
    EXPECT_FALSE(log[1].write);
}

}  // namespace
