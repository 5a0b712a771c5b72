#include <gtest/gtest.h>

#include "harness/machine_fixture.h"
#include "platform/bios_keys.h"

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

std::string& printed(TestPc& t) { return dynamic_cast<pc::RecordingPrinter&>(t.machine.printer().target()).received; }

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
    auto& printer = dynamic_cast<pc::RecordingPrinter&>(t.machine.printer().target());
    EXPECT_EQ(call(t, 0x17, 0x0200).high(Reg::Ax), pc::kPrinterReady);
    printer.statusByte = pc::kPrinterOutOfPaper | pc::kPrinterSelected;
    EXPECT_EQ(call(t, 0x17, 0x0200).high(Reg::Ax), pc::kPrinterOutOfPaper | pc::kPrinterSelected);
    EXPECT_EQ(call(t, 0x17, 0x0200, 0, 0, 1).high(Reg::Ax), pc::kPrinterTimeOut);
}

TEST(PrinterStream, FailureToSendIsAnErrorTheProgramCatches)
{
    TestPc t;
    auto& printer = dynamic_cast<pc::RecordingPrinter&>(t.machine.printer().target());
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
