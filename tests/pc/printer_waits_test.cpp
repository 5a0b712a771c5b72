// The PC waits for a printer that answers "not now" without freezing: the
// port while it reads the status, the runtime (with its check points) while
// the printer takes no bytes or finishes a job.

#include <gtest/gtest.h>

#include "doubles/recording_printer.h"
#include "harness/machine_fixture.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::kSecond;
using testing_pc::TestPc;

// Casting to a reference throws std::bad_cast if the machine was given some other printer, so a
// wrong set-up ends the test at once.
doubles::RecordingPrinter& recording(TestPc& t)
{
    return dynamic_cast<doubles::RecordingPrinter&>(t.machine.printer().target());
}

// Lets the printer take bytes again once the machine has idled `passes` times.
void liftAfter(TestPc& t, int passes, std::function<void()> lift)
{
    // The hook goes on running after this function has returned, so the count cannot be a local
    // variable; copies of the hook share it too.
    auto count = std::make_shared<int>(0);
    t.display.setIdleHook([&t, count, passes, lift](pc::Machine&, std::int64_t until) {
        // Time on this display passes only when the hook moves it; otherwise a wait for a later
        // moment would not end.
        t.display.advanceTo(until);
        // Equality makes lift run once, at that pass and not at later ones.
        if (++*count == passes) lift();
    });
}

TEST(PrinterWaits, StatusThePrinterStillFindsOutIsWaitedForWithTheMachineGoingOn)
{
    TestPc t;
    auto& printer = recording(t);
    printer.statusDelays = 30;
    printer.statusByte = pc::kPrinterSelected;
    t.display.setIdleHook([&t](pc::Machine&, std::int64_t until) { t.display.advanceTo(until); });
    pc::Registers regs;
    // AH = 2 asks for the printer status, which comes back in AH.
    regs[pc::Reg::Ax] = 0x0200;
    const auto before = t.display.now();
    t.runtime.interrupt(0x17, regs);
    EXPECT_EQ(regs.high(pc::Reg::Ax), pc::kPrinterSelected);
    // Each of the 30 delayed answers must cost at least 10000 microseconds, 300000 in all.
    EXPECT_GE(t.display.now() - before, 30 * 10000);
}

TEST(PrinterWaits, LprintToAStalledPrinterServesCheckPointsUntilItTakesTheRest)
{
    TestPc t;
    auto& printer = recording(t);
    printer.stallLimit = 3;
    int helpShown = 0;
    t.runtime.onKey([&] { ++helpShown; });
    t.runtime.keyTrap(pc::TrapState::On);
    // The key arrives during the stall. lprint is the last runtime call of the test, so the help
    // handler can only have run from inside it.
    t.display.at(kSecond, host::KeyPress{pc::keys::F1});
    liftAfter(t, 200, [&] { printer.stallLimit = -1; });
    t.runtime.lprint("Regel 1\r\n");
    EXPECT_EQ(printer.received, "Regel 1\r\n");
    EXPECT_EQ(helpShown, 1);
    EXPECT_GE(t.display.now(), kSecond);
}

TEST(PrinterWaits, TheWaitHandlerCancelsAStall)
{
    TestPc t;
    auto& printer = recording(t);
    printer.stallLimit = 3;
    t.display.setIdleHook([&t](pc::Machine&, std::int64_t until) { t.display.advanceTo(until); });
    int asked = 0;
    // Returning true gives up the wait. The handler is asked at repeated points of the stall, and
    // not again after its fifth answer.
    t.runtime.onPrinterWait([&] { return ++asked == 5; });
    EXPECT_THROW(t.runtime.lprint("Regel 1\r\n"), pc::PrinterWaitCancelled);
    EXPECT_EQ(asked, 5);
    // The three bytes taken before the stall stay printed; cancelling only drops the rest.
    EXPECT_EQ(printer.received, "Reg");
}

TEST(PrinterWaits, TheJobEndIsWaitedForAndCanBeCancelledToo)
{
    TestPc t;
    auto& printer = recording(t);
    printer.jobEndStalls = true;
    liftAfter(t, 50, [&] { printer.jobEndStalls = false; });
    t.runtime.lprint("x");
    t.runtime.endPrintJob();
    EXPECT_EQ(printer.endedJobs, 1);

    // The hook is past its fiftieth pass and will not lift this stall, so only the handler can end
    // the wait, once the clock has gone beyond 60 seconds.
    printer.jobEndStalls = true;
    t.runtime.onPrinterWait([&] { return t.display.now() > 60 * kSecond; });
    EXPECT_THROW(t.runtime.endPrintJob(), pc::PrinterWaitCancelled);
    // A job whose end was cancelled is not counted as ended.
    EXPECT_EQ(printer.endedJobs, 1);
}

TEST(PrinterWaits, TheBiosScreenPrintWaitsForAStalledPrinter)
{
    TestPc t;
    auto& printer = recording(t);
    printer.stallLimit = 10;
    liftAfter(t, 20, [&] { printer.stallLimit = -1; });
    t.machine.printScreenPressed();
    // 25 rows of 80 characters, each with a two-byte line end, make 25 * 82 = 2050 bytes; two more
    // bring it to 2052.
    EXPECT_EQ(printer.received.size(), 2u + 25 * 82);
    EXPECT_EQ(printer.endedJobs, 1);
}

}  // namespace
