/*
 * Tests how a host::Frame follows a pc::Video screen and what it reports as changed. Each
 * parameterised case updates the frame once for a starting point, alters the screen, updates again
 * and compares the second report with the expected one. Afterwards the frame's own copy has to
 * match the screen cell by cell, whatever was reported. Two further tests look at the copied
 * settings and at invalidate.
 */
#include "host/frame/frame.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

using host::FrameChanges;
using host::RowScroll;
using pc::Video;

// A screen whose rows all differ: row r reads "Regel r".
void fillRows(Video& video)
{
    // Rows that differ let a moved row be recognised, so a scroll can be told from a rewrite. The
    // text is padded with spaces to the full width.
    for (int r = 0; r < video.rows(); ++r) {
        const std::string text = "Regel " + std::to_string(r);
        for (int c = 0; c < Video::kColumns; ++c) {
            video.put(r, c, c < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(c)] : ' ', 0x07);
        }
    }
}

std::bitset<Video::kMaxRows> rowsOf(std::initializer_list<int> rows)
{
    std::bitset<Video::kMaxRows> set;
    for (int r : rows) set.set(static_cast<std::size_t>(r));
    return set;
}

std::bitset<Video::kMaxRows> firstRows(int n)
{
    std::bitset<Video::kMaxRows> set;
    for (int r = 0; r < n; ++r) set.set(static_cast<std::size_t>(r));
    return set;
}

struct FrameCase {
    const char* name;
    std::function<void(Video&)> change;
    FrameChanges expected;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class DisplayFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DisplayFrame, WhatChangedSinceTheFrameBefore)
{
    Video video(pc::Adapter::Vga);
    fillRows(video);
    host::Frame frame;
    // This report is dropped; the call only gives the second update a known screen to compare
    // with.
    frame.update(video);
    GetParam().change(video);
    const auto changes = frame.update(video);
    const auto& expected = GetParam().expected;
    EXPECT_EQ(changes.geometry, expected.geometry);
    EXPECT_EQ(changes.palette, expected.palette);
    EXPECT_EQ(changes.blink, expected.blink);
    EXPECT_EQ(changes.border, expected.border);
    EXPECT_EQ(changes.cursor, expected.cursor);
    EXPECT_EQ(changes.scroll, expected.scroll);
    EXPECT_EQ(changes.rows, expected.rows);
    for (int r = 0; r < video.rows(); ++r) {
        for (int c = 0; c < Video::kColumns; ++c) {
            ASSERT_EQ(frame.character(r, c), video.character(r, c)) << r << "," << c;
            ASSERT_EQ(frame.attribute(r, c), video.attribute(r, c)) << r << "," << c;
        }
    }
}

FrameChanges rowsChanged(std::bitset<Video::kMaxRows> rows)
{
    FrameChanges c;
    c.rows = rows;
    return c;
}

// rows names what is left to draw once the scroll has been done: after rows 1 to 23 move up by
// one, only row 23 is new.
FrameChanges scrolled(RowScroll scroll, std::bitset<Video::kMaxRows> rows)
{
    FrameChanges c;
    c.scroll = scroll;
    c.rows = rows;
    return c;
}

// A change of geometry, palette or blink can alter the look of cells whose contents stay the same,
// so every visible row is expected with it.
FrameChanges everything(int rows, bool geometry, bool palette, bool blink)
{
    FrameChanges c;
    c.geometry = geometry;
    c.palette = palette;
    c.blink = blink;
    c.rows = firstRows(rows);
    return c;
}

// A RowScroll holds the first row, the last row and the distance, positive for up and negative for
// down. Its rows count from 0, while the case name BiosScrollOfRows2To24UpByOne counts from 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayFrame,
    ::testing::Values(FrameCase{"NoChangeAtAll", [](Video&) {}, FrameChanges{}},
                      FrameCase{"ChangedAndChangedBack",
                                [](Video& v) {
                                    // Row 3 reads "Regel 3", with an e in column 3, so the second
                                    // put restores it. Contents count, not writes.
                                    v.put(3, 3, 'X', 0x1F);
                                    v.put(3, 3, 'e', 0x07);
                                },
                                FrameChanges{}},
                      FrameCase{"OneCell", [](Video& v) { v.put(7, 40, 'X', 0x07); }, rowsChanged(rowsOf({7}))},
                      FrameCase{"OneAttribute", [](Video& v) { v.put(24, 0, 'R', 0x1E); }, rowsChanged(rowsOf({24}))},
                      FrameCase{"BiosScrollOfRows2To24UpByOne", [](Video& v) { v.scrollUp(1, 0x07, 1, 0, 23, 79); },
                                scrolled(RowScroll{1, 23, 1}, rowsOf({23}))},
                      FrameCase{"BiosScrollDownByOneWithTheNewRowPainted",
                                [](Video& v) {
                                    v.scrollDown(1, 0x07, 1, 0, 23, 79);
                                    v.put(1, 0, 'N', 0x07);
                                },
                                scrolled(RowScroll{1, 23, -1}, rowsOf({1}))},
                      FrameCase{"ScrollByThreeAndAStatusChange",
                                [](Video& v) {
                                    // Moving up by 3 empties rows 21, 22 and 23; row 24 lies
                                    // outside the scrolled area and is reported for its own
                                    // change.
                                    v.scrollUp(3, 0x07, 1, 0, 23, 79);
                                    v.put(24, 70, '9', 0x30);
                                },
                                scrolled(RowScroll{1, 23, 3}, rowsOf({21, 22, 23, 24}))},
                      FrameCase{"CursorMoved", [](Video& v) { v.setCursor(5, 6); },
                                [] {
                                    FrameChanges c;
                                    c.cursor = true;
                                    return c;
                                }()},
                      FrameCase{"BorderColour", [](Video& v) { v.setBorderColour(1); },
                                [] {
                                    FrameChanges c;
                                    c.border = true;
                                    return c;
                                }()},
                      FrameCase{"PaletteThroughTheDac",
                                [](Video& v) {
                                    v.writeDacIndex(7);
                                    // A DAC entry takes three writes, red, green and blue, each at
                                    // most 63.
                                    for (int i = 0; i < 3; ++i) v.writeDacData(63);
                                },
                                everything(25, false, true, false)},
                      FrameCase{"BlinkSwitchedOff", [](Video& v) { v.setBlink(false); },
                                everything(25, false, false, true)},
                      FrameCase{"From25To50Rows",
                                [](Video& v) {
                                    // The scan lines apply from the next mode set, and the font
                                    // goes last because a mode set brings its own. 400 lines of
                                    // 8-line characters give 50 rows.
                                    v.selectScanLines(400);
                                    v.setMode(3, false);
                                    v.loadFont(8);
                                },
                                everything(50, true, false, false)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayFrame, CopiesGeometryColoursAndCursorForTheWindow)
{
    Video video(pc::Adapter::Ega);
    // The EGA's 350 scan lines hold 43 whole rows of 8, which is 344 lines, with 6 left over.
    video.loadFont(8);
    video.setCursorShape(6, 7);
    video.setCursor(10, 20);
    host::Frame frame;
    frame.update(video);
    EXPECT_EQ(frame.geometry().rows, 43);
    EXPECT_EQ(frame.geometry().scanLines, 350);
    EXPECT_EQ(frame.geometry().fontHeight, 8);
    EXPECT_EQ(frame.cursor(), (host::FrameCursor{10, 20, 6, 7, true}));
    EXPECT_EQ(frame.colour(6), video.colour(6));
    EXPECT_TRUE(frame.blink());
}

TEST(DisplayFrame, AfterInvalidateEverythingIsReportedAgain)
{
    Video video(pc::Adapter::Vga);
    host::Frame frame;
    frame.update(video);
    EXPECT_FALSE(frame.update(video).any());
    frame.invalidate();
    // Nothing on the screen has changed; the report is full only because of invalidate. Just the
    // 25 rows in use are set.
    const auto changes = frame.update(video);
    EXPECT_TRUE(changes.redrawAll());
    EXPECT_EQ(changes.rows, firstRows(25));
}

}  // namespace
