#pragma once
// LPT1 on the page: a printer that is always ready and takes every byte at
// once. When a print job ends, its exact bytes are offered to the reader as
// the download TAVO.PRN; a job given up is dropped.

#include <string>

#include "host/web/page.h"
#include "pc/printer.h"

namespace host::web {

inline constexpr std::string_view kPrintFileName = "TAVO.PRN";

class PagePrinter : public pc::PrinterTarget {
public:
    explicit PagePrinter(Page& page)
        : page_(page)
    {
    }

    std::optional<std::uint8_t> status() override { return pc::kPrinterReady; }
    pc::Delivery send(std::string_view bytes) override;
    pc::JobEnd endJob() override;
    void abandonJob() override { job_.clear(); }

private:
    Page& page_;
    std::string job_;
};

}  // namespace host::web
