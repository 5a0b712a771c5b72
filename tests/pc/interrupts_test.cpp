#include <gtest/gtest.h>

#include "doubles/recording_printer.h"
#include "harness/machine_fixture.h"
#include "pc/bios_keys.h"

namespace {

using pc::Reg;
using pc::Registers;
using testing_pc::TestPc;

Registers call(TestPc& t, int number, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
               std::uint16_t dx = 0)
{
    Registers regs;
    regs[Reg::Ax] = ax;
    regs[Reg::Bx] = bx;
    regs[Reg::Cx] = cx;
    regs[Reg::Dx] = dx;
    t.runtime.interrupt(number, regs);
    return regs;
}

std::string& printed(TestPc& t)
{
    return dynamic_cast<doubles::RecordingPrinter&>(t.machine.printer().target()).received;
}

TEST(DosVectors, GetAndSetInterruptVector)
{
    TestPc t;
    const auto original = call(t, 0x21, 0x3505);
    Registers set;
    set[Reg::Ax] = 0x2505;
    set[Reg::Ds] = 0x1234;
    set[Reg::Dx] = 0x5678;
    t.runtime.interrupt(0x21, set);
    const auto now = call(t, 0x21, 0x3505);
    EXPECT_EQ(now[Reg::Es], 0x1234);
    EXPECT_EQ(now[Reg::Bx], 0x5678);
    EXPECT_NE(original[Reg::Es], now[Reg::Es]);
}

TEST(DosVectors, UnknownFunctionSetsCarry)
{
    TestPc t;
    const auto regs = call(t, 0x21, 0x3D00);
    EXPECT_TRUE(regs.flag(pc::kCarryFlag));
    EXPECT_EQ(regs[Reg::Ax], 1);
}

TEST(Interrupts, NumberThePcDoesNotOfferReturnsUnchanged)
{
    TestPc t;
    const auto regs = call(t, 0x60, 0x1234, 0x5678, 0x9ABC, 0xDEF0);
    EXPECT_EQ(regs[Reg::Ax], 0x1234);
    EXPECT_EQ(regs[Reg::Bx], 0x5678);
    EXPECT_EQ(regs[Reg::Cx], 0x9ABC);
    EXPECT_EQ(regs[Reg::Dx], 0xDEF0);
}

// A call either does what the real machine does, or answers as an adapter
// without that function would, or is noted as not emulated.
struct ServiceCase {
    const char* name;
    pc::Adapter adapter;
    int number;
    std::uint16_t ax, bx;
    bool emulated;
};

void PrintTo(const ServiceCase& c, std::ostream* os) { *os << c.name; }

class Services : public ::testing::TestWithParam<ServiceCase> {};

TEST_P(Services, NotEmulatedFunctionsAreRecorded)
{
    const auto& c = GetParam();
    TestPc t(testing_pc::configFor(c.adapter));
    const auto regs = call(t, c.number, c.ax, c.bx);
    const auto& unimplemented = t.machine.unimplementedCalls();
    if (c.emulated) {
        EXPECT_TRUE(unimplemented.empty());
    } else {
        ASSERT_EQ(unimplemented.size(), 1u);
        EXPECT_EQ(unimplemented[0].number, c.number);
        EXPECT_EQ(unimplemented[0].before[Reg::Ax], c.ax);
        EXPECT_EQ(unimplemented[0].after[Reg::Ax], regs[Reg::Ax]);
    }
}

using pc::Adapter;
INSTANTIATE_TEST_SUITE_P(
    Calls, Services,
    ::testing::Values(ServiceCase{"VideoScroll", Adapter::Vga, 0x10, 0x0601, 0x0700, true},
                      ServiceCase{"VideoTeletype", Adapter::Vga, 0x10, 0x0E41, 0, false},
                      ServiceCase{"VideoGraphicsModeOnAVga", Adapter::Vga, 0x10, 0x0013, 0, false},
                      ServiceCase{"VideoColourModeOnAnMda", Adapter::Mda, 0x10, 0x0003, 0, true},
                      ServiceCase{"DisplayCombinationOnAVga", Adapter::Vga, 0x10, 0x1A00, 0, true},
                      ServiceCase{"DisplayCombinationOnACga", Adapter::Cga, 0x10, 0x1A00, 0, true},
                      ServiceCase{"DisplayCombinationOnAnEga", Adapter::Ega, 0x10, 0x1A00, 0, true},
                      ServiceCase{"SetDisplayCombination", Adapter::Vga, 0x10, 0x1A01, 0, false},
                      ServiceCase{"EgaInformationOnAnMda", Adapter::Mda, 0x10, 0x1200, 0x0010, true},
                      ServiceCase{"EgaInformationOnACga", Adapter::Cga, 0x10, 0x1200, 0x0010, true},
                      ServiceCase{"ScanLinesOnAnEga", Adapter::Ega, 0x10, 0x1201, 0x0030, true},
                      ServiceCase{"AlternatePrintScreen", Adapter::Vga, 0x10, 0x1200, 0x0020, false},
                      ServiceCase{"PaletteRegisterOnAVga", Adapter::Vga, 0x10, 0x1000, 0x0101, false},
                      ServiceCase{"PaletteOnACga", Adapter::Cga, 0x10, 0x1003, 0, true},
                      ServiceCase{"KeyboardStatus", Adapter::Vga, 0x16, 0x0100, 0, true},
                      ServiceCase{"KeyboardStore", Adapter::Vga, 0x16, 0x0500, 0, false},
                      ServiceCase{"PrinterStatus", Adapter::Vga, 0x17, 0x0200, 0, true},
                      ServiceCase{"PrinterInitialise", Adapter::Vga, 0x17, 0x0100, 0, true},
                      ServiceCase{"DosGetVector", Adapter::Vga, 0x21, 0x3505, 0, true},
                      ServiceCase{"DosPrintString", Adapter::Vga, 0x21, 0x0900, 0, false},
                      ServiceCase{"MouseMotion", Adapter::Vga, 0x33, 0x000B, 0, true},
                      ServiceCase{"MouseShowPointer", Adapter::Vga, 0x33, 0x0001, 0, false},
                      ServiceCase{"TimeOfDay", Adapter::Vga, 0x1A, 0x0000, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Interrupts, WithoutAMouseDriverItsVectorIsAnIretNotAGap)
{
    auto config = testing_pc::configFor(pc::Adapter::Vga);
    config.mouse = false;
    TestPc t(config);
    EXPECT_EQ(call(t, 0x33, 0x0000)[Reg::Ax], 0);
    EXPECT_TRUE(t.machine.unimplementedCalls().empty());
}

TEST(PrintScreen, BiosRoutinePrintsTheScreenText)
{
    TestPc t;
    t.runtime.locate(1, 1);
    t.runtime.print("Regel een");
    t.runtime.locate(25, 76);
    t.runtime.print("einde");
    t.machine.printScreenPressed();
    const auto& out = printed(t);
    ASSERT_EQ(out.size(), 2 + 25 * 82u);
    EXPECT_EQ(out.substr(0, 2), "\r\n");
    EXPECT_EQ(out.substr(2, 82), "Regel een" + std::string(71, ' ') + "\r\n");
    EXPECT_EQ(out.substr(out.size() - 7), "einde\r\n");
}

TEST(PrintScreen, ProgramRoutineTakesOverAndGivesBack)
{
    TestPc t;
    int calls = 0;
    const auto saved = call(t, 0x21, 0x3505);
    const auto routine = t.runtime.routineAddress([&] { ++calls; });
    Registers set;
    set[Reg::Ax] = 0x2505;
    set[Reg::Ds] = routine.segment;
    set[Reg::Dx] = routine.offset;
    t.runtime.interrupt(0x21, set);
    t.machine.printScreenPressed();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(printed(t).empty());

    set[Reg::Ds] = saved[Reg::Es];
    set[Reg::Dx] = saved[Reg::Bx];
    t.runtime.interrupt(0x21, set);
    t.machine.printScreenPressed();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(printed(t).empty());
}

TEST(PrinterBios, StatusOfLpt1AndOfAPortThatIsNotThere)
{
    TestPc t;
    auto& printer = dynamic_cast<doubles::RecordingPrinter&>(t.machine.printer().target());
    EXPECT_EQ(call(t, 0x17, 0x0200).high(Reg::Ax), pc::kPrinterReady);
    printer.statusByte = pc::kPrinterOutOfPaper | pc::kPrinterSelected;
    EXPECT_EQ(call(t, 0x17, 0x0200).high(Reg::Ax), pc::kPrinterOutOfPaper | pc::kPrinterSelected);
    EXPECT_EQ(call(t, 0x17, 0x0200, 0, 0, 1).high(Reg::Ax), pc::kPrinterTimeOut);
}

TEST(PrinterStream, FailureToSendIsAnErrorTheProgramCatches)
{
    TestPc t;
    auto& printer = dynamic_cast<doubles::RecordingPrinter&>(t.machine.printer().target());
    printer.acceptLimit = 4;
    t.runtime.lprint("abc");
    EXPECT_THROW(t.runtime.lprint("def"), pc::PrinterFault);
    EXPECT_EQ(printer.received, "abcd");
}

TEST(KeyboardBios, PeekLeavesTheKeyAndReadTakesIt)
{
    TestPc t;
    EXPECT_TRUE(call(t, 0x16, 0x0100).flag(pc::kZeroFlag));
    t.machine.keyPressed(pc::keys::character('j'));
    const auto peeked = call(t, 0x16, 0x0100);
    EXPECT_FALSE(peeked.flag(pc::kZeroFlag));
    EXPECT_EQ(peeked[Reg::Ax], 0x246A);
    EXPECT_EQ(call(t, 0x16, 0x0000)[Reg::Ax], 0x246A);
    EXPECT_TRUE(call(t, 0x16, 0x0100).flag(pc::kZeroFlag));
}

}  // namespace
