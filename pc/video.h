#pragma once
// The text-mode video adapter: 32 KiB of video memory, the mode, the number
// of rows, the cursor, the blink setting, the attribute palette and the DAC.
// Rows and columns are counted from 0 here, as the BIOS counts them.

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/adapter.h"

namespace pc {

// A colour as the DAC holds it: 6 significant bits per component.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class Video {
public:
    static constexpr int kColumns = 80;
    static constexpr int kMaxRows = 50;
    static constexpr std::size_t kMemorySize = 32 * 1024;
    static constexpr std::uint16_t kColourSegment = 0xB800;
    static constexpr std::uint16_t kMonoSegment = 0xB000;

    explicit Video(Adapter adapter);

    Adapter adapter() const { return adapter_; }

    // Mode 2 or 3 (80-column colour text) or 7 (monochrome text), as far as
    // the adapter offers it. Returns false, changing nothing, otherwise.
    bool setMode(int mode, bool clearMemory = true);
    int mode() const { return mode_; }
    bool monochrome() const { return mode_ == 7; }
    std::uint16_t segment() const { return monochrome() ? kMonoSegment : kColourSegment; }

    int rows() const { return rows_; }
    // The picture's scan lines (200, 350 or 400) and the character height.
    int scanLines() const { return scanLines_; }
    int fontHeight() const { return fontHeight_; }
    // Loads a character font of the given height; the rows follow from the
    // scan lines. Only EGA, VGA and MCGA have loadable fonts.
    bool loadFont(int height);
    // VGA only: the scan lines (350 or 400) of the next text mode set.
    bool selectScanLines(int lines);

    std::uint8_t character(int row, int column) const;
    std::uint8_t attribute(int row, int column) const;
    void put(int row, int column, std::uint8_t character, std::uint8_t attribute);
    // Moves the rectangle's contents by `lines` rows (0 or more than its
    // height blanks it) and fills vacated rows with blanks in `fill`.
    void scrollUp(int lines, std::uint8_t fill, int top, int left, int bottom, int right);
    void scrollDown(int lines, std::uint8_t fill, int top, int left, int bottom, int right);

    std::uint8_t readByte(std::size_t offset) const { return memory_[offset % kMemorySize]; }
    void writeByte(std::size_t offset, std::uint8_t value);

    void setCursor(int row, int column);
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    void setCursorShape(std::uint8_t start, std::uint8_t end);
    std::uint8_t cursorStart() const { return cursorStart_; }
    std::uint8_t cursorEnd() const { return cursorEnd_; }
    // Bit 5 of the start line switches the cursor off, as on the PC.
    bool cursorVisible() const { return (cursorStart_ & 0x20) == 0; }

    // Attribute bit 7: blinking when on, bright background when off.
    void setBlink(bool on);
    bool blink() const { return blink_; }

    void setBorderColour(std::uint8_t colour);
    std::uint8_t borderColour() const { return border_; }

    // The colour shown for text colour 0 to 15, through the palette and DAC.
    Rgb colour(int index) const;
    Rgb dacEntry(int index) const { return dac_[static_cast<std::size_t>(index & 0xFF)]; }
    void writeDacIndex(std::uint8_t index);
    void writeDacData(std::uint8_t value);
    void writePixelMask(std::uint8_t mask);

    // Grows with every change a display has to show.
    std::uint64_t changeCount() const { return changes_; }

private:
    std::size_t offsetOf(int row, int column) const;
    // Positive shifts move up, negative down; 0 blanks the rectangle.
    void shiftRows(int shift, std::uint8_t fill, int top, int left, int bottom, int right);
    void resetPalette();
    void clearMemory();
    void changed() { ++changes_; }

    Adapter adapter_;
    std::array<std::uint8_t, kMemorySize> memory_{};
    int mode_ = 3;
    int scanLines_ = 400;
    int selectedScanLines_ = 400;
    int fontHeight_ = 16;
    int rows_ = 25;
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    std::uint8_t cursorStart_ = 6;
    std::uint8_t cursorEnd_ = 7;
    bool blink_ = true;
    std::uint8_t border_ = 0;
    std::array<std::uint8_t, 16> palette_{};
    std::array<Rgb, 256> dac_{};
    std::uint8_t dacIndex_ = 0;
    int dacComponent_ = 0;
    std::uint8_t pixelMask_ = 0xFF;
    std::uint64_t changes_ = 0;
};

}  // namespace pc
