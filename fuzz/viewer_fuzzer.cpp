// The whole viewer on a headless PC: a fuzzed document, contents file,
// adapter, mouse and printer, and a fuzzed stream of keys, mouse motion,
// clicks, Print-Screen presses and pauses (see viewer_run.h for the rules).

#include <fuzzer/FuzzedDataProvider.h>

#include "sample_document.h"
#include "viewer_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    fuzz::ViewerSetup setup;
    setup.adapter = static_cast<pc::Adapter>(in.ConsumeIntegralInRange<int>(0, 7));
    setup.mouse = in.ConsumeBool();
    setup.watched = in.ConsumeBool();
    const bool contents = in.ConsumeBool();
    const int sampleLines = in.ConsumeIntegralInRange(0, 1100);
    setup.printerAcceptLimit = in.ConsumeBool() ? -1 : in.ConsumeIntegralInRange<long long>(0, 100000);
    setup.printerStatus = in.ConsumeBool() ? pc::kPrinterReady : in.ConsumeIntegral<std::uint8_t>();
    setup.document = in.ConsumeRandomLengthString(600) + fuzz::sampleDocument(sampleLines);
    if (contents) setup.contents = in.ConsumeRandomLengthString(400);
    fuzz::ViewerRun run(setup, fuzz::ReaderEvents(in.ConsumeRemainingBytes<std::uint8_t>()));
    run.run();
    return 0;
}
