// A print job of a fuzzed document to a printer that may not be ready, that
// may refuse bytes after a fuzzed number of them or refuse the job at its
// end, with Esc pressed when a fuzzed line is due: the printer receives the
// pages byte for byte, or on a refusal exactly the bytes it accepted; the
// messages shown are the ones the situation calls for; afterwards the top
// bar and the counter are drawn again and nothing else on the screen has
// changed.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "check.h"
#include "dos_text.h"
#include "doubles/recording_printer.h"
#include "fuzz_pc.h"
#include "line_store.h"
#include "number_picture.h"
#include "page_model.h"
#include "pc/bios_keys.h"
#include "sample_document.h"
#include "screen.h"
#include "tavodoc/printing/print_job.h"
#include "tavodoc/shell/adapter_detection.h"

namespace {

constexpr std::int64_t kSecond = 1000000;
constexpr int kMostWaits = 20000;
constexpr long kMostCheckPointsBetweenWaits = 1000000;
const std::string kAborted = "Het printen is afgebroken...";
const std::string kFailed = "Tijdens het printen is een fout opgetreden...";
const std::string kNoAnswer = "Geen reactie: ";

// The problem a printer status shows, the last one found in this order; ""
// when there is none.
std::string problemOf(std::uint8_t status)
{
    std::string problem;
    if (status & 0x01) problem = "Time-out error.";
    if (status & 0x08) problem = "I/O error.";
    if (!(status & 0x80)) problem = "Printer is nog bezig.";
    if (!(status & 0x10)) problem = "Printer staat off-line.";
    if (status & 0x20) problem = "Het papier is op.";
    return problem;
}

// A recording printer that remembers the last status it reported.
struct WatchedPrinter : doubles::RecordingPrinter {
    std::optional<std::uint8_t> status() override
    {
        const auto answer = RecordingPrinter::status();
        if (answer) {
            lastStatus = *answer;
            statusRead = true;
        }
        return answer;
    }
    std::uint8_t lastStatus = 0;
    bool statusRead = false;
};

// The first line of a message box: the box's white-on-red text in row 12.
std::string boxMessage(const fuzz::Screen& screen)
{
    std::string text;
    for (int column = 1; column <= 80; ++column) {
        if (screen.at(12, column).attribute == 0x4F) text.push_back(static_cast<char>(screen.at(12, column).character));
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(0, last == std::string::npos ? 0 : last + 1);
}

std::string printable(std::string text)
{
    for (char& c : text) c = static_cast<char>(32 + static_cast<unsigned char>(c) % 95);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const long long acceptLimit = in.ConsumeBool() ? -1 : in.ConsumeIntegralInRange<long long>(0, 80000);
    const bool refuseJobEnd = in.ConsumeBool();
    const std::uint8_t status = in.ConsumeBool() ? pc::kPrinterReady : in.ConsumeIntegral<std::uint8_t>();
    const int readyAfter = in.ConsumeIntegralInRange(-1, 20);  // seconds; -1: never
    const int escAt = in.ConsumeIntegralInRange(0, 1100);
    const int filler = in.ConsumeIntegralInRange(0, 1100);
    const auto topLine = in.ConsumeIntegral<std::uint16_t>();
    const bool sound = in.ConsumeBool();
    const int disk = in.ConsumeIntegralInRange(0, 150);
    const std::string title = printable(in.ConsumeRandomLengthString(60));
    const auto store =
        fuzz::expectedStore(fuzz::dosTextLines(in.ConsumeRemainingBytesAsString() + fuzz::sampleDocument(filler)));

    auto printer = std::make_shared<WatchedPrinter>();
    printer->acceptLimit = acceptLimit;
    printer->failJobEnd = refuseJobEnd;
    printer->statusByte = status;
    pc::MachineConfig config;
    config.mouse = false;
    config.lpt1 = printer;
    fuzz::FuzzPc pc(std::move(config));
    auto& ctx = pc.ctx;
    ctx.VIDEOKAART = tavodoc::detectAdapterClass(pc.runtime);
    ctx.TEKST = "TAVO.DOC";
    ctx.TITEL = title;
    ctx.DISKNUMMER = static_cast<tavodoc::Integer>(disk);
    ctx.REGELS = 25;
    ctx.GELUID = sound ? kepdorv::YES : kepdorv::NO;
    ctx.REGEL = store.lines;
    ctx.LENGTE = static_cast<tavodoc::Integer>(store.length);
    ctx.EERSTEREGEL = static_cast<tavodoc::Integer>(1 + topLine % (store.length + 1));
    fuzz::fillWithPattern(pc.machine.video(), static_cast<std::uint8_t>(topLine));
    const fuzz::Screen before(pc.machine.video());

    // Esc once the printer has been found ready and the counter shows the line.
    pc.display.when(
        [&](pc::Machine& machine) {
            return printer->statusRead && problemOf(printer->lastStatus).empty() &&
                   fuzz::textAt(machine.video(), 25, 72, 3) == fuzz::numberPicture(3, escAt) &&
                   fuzz::textAt(machine.video(), 1, 32, 17) == "Printen: TAVO.DOC";
        },
        host::KeyPress{pc::keys::Esc});
    long checkPoints = 0;
    pc.display.onCheckPoint = [&](pc::Machine&) {
        if (++checkPoints > kMostCheckPointsBetweenWaits) fuzz::fail("the print job comes to a wait");
    };
    std::vector<std::string> messages;
    int waits = 0;
    pc.display.setIdleHook([&](pc::Machine& machine, std::int64_t until) {
        checkPoints = 0;
        if (++waits > kMostWaits) fuzz::fail("the print job comes to an end");
        if (readyAfter >= 0 && machine.now() >= readyAfter * kSecond) printer->statusByte = pc::kPrinterReady;
        const bool boxUp = machine.video().attribute(10, 39) == 0x40;  // row 11, column 40
        if (!boxUp || machine.keyboard().size() != 0 || machine.keysOnTheWay()) {
            pc.display.advanceTo(until);
            return;
        }
        const auto message = boxMessage(fuzz::Screen(machine.video()));
        messages.push_back(message);
        if (message.rfind(kNoAnswer, 0) == 0) {
            if (message != kNoAnswer + problemOf(printer->lastStatus))
                fuzz::fail("a printer that is not ready shows the last problem of its status", message);
            host::deliver(machine, host::KeyPress{readyAfter < 0 ? pc::keys::Esc : pc::keys::Space});
            return;
        }
        host::deliver(machine, host::KeyPress{pc::keys::Space});
    });
    tavodoc::TEXTTOPRINTER(ctx);

    const auto& received = printer->received;
    const std::set<std::string> seen(messages.begin(), messages.end());
    const bool cancelled = readyAfter < 0 && !problemOf(status).empty();
    if (cancelled) {
        fuzz::require(received.empty(), "nothing is printed when the reader gives up on the printer");
        fuzz::require(!seen.empty(), "a printer that is not ready is reported");
    } else {
        const auto job = fuzz::expectedJob(store.lines, store.length, escAt, title, disk);
        const bool refused = acceptLimit >= 0 && static_cast<std::size_t>(acceptLimit) < job.bytes.size();
        const auto wanted = refused ? job.bytes.substr(0, static_cast<std::size_t>(acceptLimit)) : job.bytes;
        if (received != wanted) {
            const auto at = std::mismatch(received.begin(), received.end(), wanted.begin(), wanted.end());
            fuzz::fail("the printer receives the pages byte for byte, or the prefix it accepted",
                       "received " + std::to_string(received.size()) + " bytes, expected " +
                           std::to_string(wanted.size()) + ", first difference at " +
                           std::to_string(at.first - received.begin()));
        }
        const bool escShown =
            job.escRead && (acceptLimit < 0 || static_cast<std::size_t>(acceptLimit) >= job.bytesBeforeEsc);
        fuzz::require(seen.count(kAborted) == (escShown ? 1u : 0u), "Esc during the job is reported exactly then");
        fuzz::require(seen.count(kFailed) == (refused || refuseJobEnd ? 1u : 0u),
                      "a failure to print is reported exactly then");
    }
    for (const auto& message : seen) {
        const bool known = message == kAborted || message == kFailed || message.rfind(kNoAnswer, 0) == 0;
        if (!known) fuzz::fail("a print job shows only its own messages", message);
    }

    const fuzz::Screen after(pc.machine.video());
    if (const auto fault = fuzz::titleBarFault(after, title); !fault.empty())
        fuzz::fail("after the job the top bar shows the title again", fault);
    const auto counter = fuzz::numberPicture(3, ctx.EERSTEREGEL);
    if (after.text(25, 72, static_cast<int>(counter.size())) != counter)
        fuzz::fail("after the job the counter shows the top line again", after.text(25, 72, 5));
    const auto elsewhere = fuzz::firstDifference(before, after, [&](int row, int column) {
        return row == 1 || (row == 25 && column >= 72 && column < 72 + static_cast<int>(counter.size()));
    });
    if (!elsewhere.empty()) fuzz::fail("the job leaves the rest of the screen as it found it", elsewhere);
    fuzz::require(pc.machine.keyTrap().state() == pc::TrapState::On, "the F1 trap is on after the job");
    return 0;
}
