/*
 * Print bytes gather across send calls until endJob hands them on as one download; an empty job
 * downloads nothing.
 */
#include "host/web/page_printer.h"

namespace host::web {

pc::Delivery PagePrinter::send(std::string_view bytes)
{
    job_.append(bytes);
    return pc::Delivery{bytes.size(), false};
}

pc::JobEnd PagePrinter::endJob()
{
    if (!job_.empty()) page_.download(kPrintFileName, job_);
    job_.clear();
    return pc::JobEnd::Done;
}

}  // namespace host::web
