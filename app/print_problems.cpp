#include "app/print_problems.h"

#include <optional>

#include "app/module_loader.h"
#include "host/printers/printer_targets.h"

namespace app {

bool refusesMissingQueue(const std::string& lpt1, TextOut& err)
{
    std::optional<std::string> queue;
    try {
        queue = host::missingCupsQueue(lpt1);
    } catch (const ModuleMissing& e) {
        err << "tavodoc: " << e.what() << '\n';
        return true;
    }
    if (!queue) return false;
    err << "tavodoc: --lpt1 " << lpt1 << ": the CUPS server has no queue '" << *queue
        << "' (lpstat -e lists the queues)\n";
    return true;
}

void PrintProblems::watch(const pc::PrinterTarget& lpt1) { failures_ = host::failuresOf(lpt1); }

PrintProblems::~PrintProblems()
{
    if (!failures_) return;
    for (const auto& cause : failures_()) err_ << "tavodoc: printing failed: " << cause << '\n';
}

}  // namespace app
