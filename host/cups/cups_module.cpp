// The CUPS queues as a module the program opens for the first "cups:"
// target. The program declares the same signature in app/cups_module.cpp.

#include "host/cups/libcups_queues.h"

// The queues last as long as the program; the caller does not own them.
extern "C" host::CupsQueues* tavodoc_open_cups()
{
    static host::LibcupsQueues queues;
    return &queues;
}
