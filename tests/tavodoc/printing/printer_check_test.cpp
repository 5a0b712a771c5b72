#include "tavodoc/printing/printer_check.h"

#include <gtest/gtest.h>

#include "harness/viewer_session.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::lines;
using testing_pc::ViewerSession;
namespace keys = pc::keys;

using pc::kPrinterIoError;
using pc::kPrinterNotBusy;
using pc::kPrinterOutOfPaper;
using pc::kPrinterReady;
using pc::kPrinterSelected;
using pc::kPrinterTimeOut;

struct StatusCase {
    const char* name;
    std::uint8_t status;
    const char* problem;  // "" when ready
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class PrinterStatus : public ::testing::TestWithParam<StatusCase> {};

// The problem the message box names, "" when there is none.
std::string boxLine(ViewerSession& v)
{
    const auto lines = v.messageBox();
    if (lines.empty() || !lines.front().starts_with("Geen reactie: ")) return {};
    return lines.front().substr(14);
}

TEST_P(PrinterStatus, NamesTheLastProblemFound)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(3)}}});
    v.start();
    v.printer().statusByte = GetParam().status;
    v.press(keys::character('p'));
    if (*GetParam().problem == 0) {
        EXPECT_FALSE(v.printed().empty());
        return;
    }
    EXPECT_EQ(boxLine(v), GetParam().problem);
    EXPECT_EQ(v.text(13, 16, 48), "<Esc> voor opheffen, andere toets voor herhalen.");
    v.press(keys::Esc);
    EXPECT_TRUE(v.printed().empty());
    EXPECT_FALSE(v.machine().keyboard().peek());
    EXPECT_EQ(v.text(1, 28, 25), "Uitleg voor het spel TAVO");
}

INSTANTIATE_TEST_SUITE_P(
    Bits, PrinterStatus,
    ::testing::Values(StatusCase{"Ready", kPrinterReady, ""},
                      StatusCase{"ReadyWithOtherBits", kPrinterReady | 0x46, ""},
                      StatusCase{"TimeOut", kPrinterReady | kPrinterTimeOut, "Time-out error."},
                      StatusCase{"IoError", kPrinterReady | kPrinterIoError, "I/O error."},
                      StatusCase{"Busy", kPrinterSelected, "Printer is nog bezig."},
                      StatusCase{"OffLine", kPrinterNotBusy, "Printer staat off-line."},
                      StatusCase{"OutOfPaper", kPrinterReady | kPrinterOutOfPaper, "Het papier is op."},
                      StatusCase{"OffLineAndOutOfPaper", kPrinterNotBusy | kPrinterOutOfPaper, "Het papier is op."},
                      StatusCase{"BusyAndOffLine", 0x00, "Printer staat off-line."},
                      StatusCase{"TimeOutAndIoError", kPrinterReady | kPrinterTimeOut | kPrinterIoError, "I/O error."},
                      StatusCase{"TimeOutAndBusy", kPrinterSelected | kPrinterTimeOut, "Printer is nog bezig."},
                      StatusCase{"Everything", kPrinterTimeOut | kPrinterIoError | kPrinterOutOfPaper,
                                 "Het papier is op."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterStatus, AnotherKeyTriesAgainAfterHalfASecond)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(3)}}});
    v.start();
    auto& printer = v.printer();
    printer.statusByte = kPrinterNotBusy;
    v.press(keys::character('p'));
    EXPECT_EQ(boxLine(v), "Printer staat off-line.");
    printer.statusByte = kPrinterSelected;
    v.pressFor(keys::Down, 0.3);
    EXPECT_EQ(boxLine(v), "");  // the half-second pause
    v.wait(1);
    EXPECT_EQ(boxLine(v), "Printer is nog bezig.");
    printer.statusByte = kPrinterReady;
    v.press(keys::Enter);
    EXPECT_EQ(boxLine(v), "");
    EXPECT_NE(v.printed().find("Regel 3\r\n"), std::string::npos);
    EXPECT_EQ(v.context().EERSTEREGEL, 1);  // the keys were the printer's, not the loop's
}

}  // namespace
