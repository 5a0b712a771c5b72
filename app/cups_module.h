#pragma once
// CUPS, opened from its module for the first "cups:" target: a run that
// prints to a file or a command does not load libcups at all.

#include <string>

#include "host/printers/cups_queues.h"

namespace app {

// How the printers reach CUPS (host::openCupsWith). Throws ModuleMissing,
// naming the option "--lpt1 TARGET", when the module cannot be opened.
host::CupsQueues& openCupsModule(const std::string& target);

}  // namespace app
