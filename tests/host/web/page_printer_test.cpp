// LPT1 on the page: always ready, and each print job that ends becomes one
// download of its exact bytes; a job given up is not offered.

#include <gtest/gtest.h>

#include "fake_page.h"
#include "host/web/page_printer.h"

namespace {

TEST(PagePrinter, AnEndedJobIsOneDownloadOfItsBytes)
{
    testing_web::FakePage page;
    host::web::PagePrinter printer(page);
    EXPECT_EQ(printer.status(), pc::kPrinterReady);
    const std::string first("Regel 1\r\n\x0C", 10), second("\0\xFFtwee", 6);
    EXPECT_EQ(printer.send(first).taken, first.size());
    EXPECT_EQ(printer.send(second).taken, second.size());
    EXPECT_TRUE(page.downloads.empty()) << "offered before the job ended";
    EXPECT_EQ(printer.endJob(), pc::JobEnd::Done);
    ASSERT_EQ(page.downloads.size(), 1u);
    EXPECT_EQ(page.downloads[0].first, "TAVO.PRN");
    EXPECT_EQ(page.downloads[0].second, first + second);

    printer.send("half a page");
    printer.abandonJob();
    EXPECT_EQ(printer.endJob(), pc::JobEnd::Done);
    EXPECT_EQ(page.downloads.size(), 1u);
}

}  // namespace
