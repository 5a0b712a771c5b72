#include "tavodoc/document/loader.h"

#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "harness/viewer_session.h"
#include "pc/bios_keys.h"

namespace {

using testing_pc::attribute;
using testing_pc::lines;
using testing_pc::ViewerSession;
namespace keys = pc::keys;

const std::string kMarker(tavodoc::END_OF_FILE_MARKER);

std::string counter(ViewerSession& v) { return v.text(25, 72, 7); }

TEST(Loader, EmptyFile)
{
    ViewerSession v({.files = {{"TAVO.DOC", ""}}});
    v.start();
    const auto& ctx = v.context();
    EXPECT_EQ(ctx.LENGTE, 1);
    EXPECT_EQ(ctx.EERSTEREGEL, 1);
    EXPECT_EQ(ctx.REGEL[1], "");
    EXPECT_EQ(ctx.REGEL[2], kMarker);
    EXPECT_EQ(counter(v), "  0/  0");
    for (int row = 2; row <= 24; ++row) EXPECT_EQ(v.text(row, 2, 78), std::string(78, ' ')) << row;
}

struct LengthCase {
    int lines;
    bool cutOff;
    int lengte;
    std::string counter;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.lines << " lines"; }

class LoaderLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LoaderLengths, KeepTheStoreInvariants)
{
    const auto& c = GetParam();
    ViewerSession v({.files = {{"TAVO.DOC", lines(c.lines)}}});
    v.start();
    if (c.cutOff) {
        EXPECT_EQ(v.text(12, 7, 66), "Van bestand TAVO.DOC worden alleen de eerste 999 regels gelezen...");
        EXPECT_EQ(v.text(13, 23, 34), "Druk op een toets om door te gaan.");
        v.press(keys::Space);
        EXPECT_FALSE(v.machine().keyboard().peek());
    }
    const auto& ctx = v.context();
    EXPECT_EQ(ctx.LENGTE, c.lengte);
    EXPECT_EQ(ctx.REGEL[ctx.LENGTE + 1], kMarker);
    EXPECT_EQ(ctx.REGEL[0], "");
    EXPECT_EQ(ctx.REGEL[std::min(c.lines, 999)], "Regel " + std::to_string(std::min(c.lines, 999)));
    for (std::size_t i = static_cast<std::size_t>(ctx.LENGTE) + 2; i < ctx.REGEL.size(); ++i)
        ASSERT_EQ(ctx.REGEL[i], "") << i;
    EXPECT_EQ(counter(v), c.counter);
    EXPECT_EQ(v.text(2, 3, 7), "Regel 1");
    EXPECT_EQ(v.text(24, 3, 8), "Regel 23");
    EXPECT_EQ(v.text(1, 28, 25), "Uitleg voor het spel TAVO");
    EXPECT_EQ(v.attr(1, 28), attribute(0, 3));
}

INSTANTIATE_TEST_SUITE_P(Lengths, LoaderLengths,
                         ::testing::Values(LengthCase{998, false, 999, "  1/998"},
                                           LengthCase{999, true, 999, "  1/999"},
                                           LengthCase{1200, true, 999, "  1/999"},
                                           LengthCase{23, false, 24, "  1/ 23"}),
                         [](const auto& info) { return std::to_string(info.param.lines) + "Lines"; });

TEST(Loader, ShortDocumentPaintsOnlyItsLines)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(3)}}});
    v.start();
    EXPECT_EQ(v.text(4, 3, 7), "Regel 3");
    EXPECT_EQ(v.text(6, 2, 20), std::string(20, ' '));  // the marker waits for the first repaint
    EXPECT_EQ(v.context().LENGTE, 4);
}

TEST(Loader, LoadingLookAndCounterWhileReading)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(40)}}});
    std::string title, count;
    std::uint8_t edge = 0, middle = 0;
    v.display().when(
        [&](pc::Machine& m) {
            auto& video = m.video();
            std::string shown;
            for (int c = 71; c < 78; ++c) shown.push_back(static_cast<char>(video.character(24, c)));
            if (shown != "  1/ 10") return false;
            for (int c = 31; c < 48; ++c) title.push_back(static_cast<char>(video.character(0, c)));
            for (int c = 71; c < 78; ++c) count.push_back(static_cast<char>(video.character(24, c)));
            edge = video.attribute(0, 0);
            middle = video.attribute(0, 40);
            return true;
        },
        host::KeyPress{keys::character('x')});
    v.start();
    EXPECT_EQ(title, "Inlezen: TAVO.DOC");
    EXPECT_EQ(count, "  1/ 10");
    EXPECT_EQ(edge, attribute(0, 1));
    EXPECT_EQ(middle, attribute(11, 1));
}

TEST(Loader, EveryLineStartsGreyOnBlackWhileLoading)
{
    ViewerSession v({.files = {{"TAVO.DOC", "\x1B[1;33;44mkop\r\ntekst\r\n"}}});
    v.start();
    EXPECT_EQ(v.attr(3, 3), attribute(7, 0));
    // A full repaint carries the colour over from the line above.
    v.press(keys::Home);
    EXPECT_EQ(v.attr(3, 3), attribute(14, 1));
}

TEST(Loader, LongLineIsStoredUpToItsLimitAndTheNextLineRead)
{
    ViewerSession v({.files = {{"TAVO.DOC", std::string(2'000'000, 'q') + "\r\nnext\r\n"}}});
    v.start();
    EXPECT_EQ(v.context().REGEL[1].size(), pc::Runtime::kMaxLineLength);
    EXPECT_EQ(v.context().REGEL[2], "next");
    EXPECT_EQ(v.text(2, 3, 75), std::string(75, 'q'));
}

TEST(Loader, ReadFailureKeepsWhatWasReadAndGoesOn)
{
    ViewerSession v;
    std::filesystem::create_symlink("/proc/self/mem", v.screen().machine.config().directory / "TAVO.DOC");
    v.start();
    EXPECT_EQ(v.text(12, 15, 50), "Bestand TAVO.DOC kan niet verder gelezen worden...");
    v.press(keys::Enter);
    EXPECT_FALSE(v.ended());
    EXPECT_EQ(v.context().LENGTE, 1);
    EXPECT_EQ(v.context().REGEL[2], kMarker);
    EXPECT_EQ(v.text(1, 28, 25), "Uitleg voor het spel TAVO");
}

TEST(Loader, DocumentThatCannotBeOpenedIsReportedAndTheViewerLeaves)
{
    ViewerSession v;
    const auto document = v.screen().machine.config().directory / "TAVO.DOC";
    if (::geteuid() == 0) {
        // Permissions do not bind root, but procfs's write-only files refuse it too.
        const std::filesystem::path writeOnly = "/proc/sys/vm/drop_caches";
        if (!std::filesystem::exists(writeOnly)) GTEST_SKIP() << "no file that root cannot read";
        std::filesystem::create_symlink(writeOnly, document);
    } else {
        std::ofstream(document) << "Regel 1\r\n";
        std::filesystem::permissions(document, std::filesystem::perms::none);
    }
    v.start();
    EXPECT_EQ(v.messageBox(), (std::vector<std::string>{"Bestand TAVO.DOC kan niet gelezen worden...",
                                                        "Druk op een toets voor de KEP Desktop."}));
    v.press(keys::Enter);
    EXPECT_TRUE(v.ended());
    EXPECT_EQ(v.text(1, 1, 38), "Eigenlijk nu terug naar KEP Desktop...");
}

TEST(Loader, F1DuringLoadingOpensTheHelpAndLoadingGoesOnAfterIt)
{
    ViewerSession v({.files = {{"TAVO.DOC", lines(500)}}});
    v.display().when([](pc::Machine& m) { return m.video().character(5, 2) == 'R'; }, host::KeyPress{keys::F1});
    v.start();
    EXPECT_TRUE(v.display().scriptDone());
    // The help window stands over the half-loaded document.
    EXPECT_EQ(v.text(4, 22, 37), "U kunt de volgende toetsen gebruiken:");
    EXPECT_EQ(v.text(1, 32, 17), "Inlezen: TAVO.DOC");
    EXPECT_LT(v.context().LENGTE, 500);
    v.press(keys::Enter);
    EXPECT_EQ(v.context().LENGTE, 501);
    EXPECT_EQ(v.text(1, 28, 25), "Uitleg voor het spel TAVO");
    EXPECT_EQ(v.text(25, 72, 7), "  1/500");
    EXPECT_EQ(v.text(6, 3, 7), "Regel 5");
    EXPECT_FALSE(v.machine().keyboard().peek());
}

}  // namespace
