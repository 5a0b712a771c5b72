/*
 * Models the text display of the PC's adapters: character and attribute memory, cursor, font
 * height and colours. A mode set is the base state: it fixes scan lines, font and rows and resets
 * cursor, blink, border and palette, and loadFont then alters the row count until the next one.
 * What alters the picture reports through changed(); many setters return before that when the
 * value is the same, so repeated writes cost no redraw. colour() turns an attribute's colour
 * number into intensities from 0 to 63, by a route that depends on the adapter.
 */
#include "pc/video.h"

#include <algorithm>
#include <cstdlib>

namespace pc {

namespace {

// The palette a mode set leaves in the EGA/VGA attribute controller.
constexpr std::array<std::uint8_t, 16> kDefaultPalette{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// An EGA palette value rgbRGB as 6-bit intensities.
Rgb egaColour(std::uint8_t v)
{
    // The strong bit adds 42 and the weak one 21, so both give 63. Value 20 has bits 4 and 2 set:
    // red 42, green 21, blue 0, which is brown.
    auto component = [v](int strong, int weak) {
        return static_cast<std::uint8_t>(((v >> strong) & 1) * 42 + ((v >> weak) & 1) * 21);
    };
    return Rgb{component(2, 5), component(1, 4), component(0, 3)};
}

Rgb cgaColour(int index) { return egaColour(kDefaultPalette[static_cast<std::size_t>(index & 15)]); }

// In mode 7 the attribute controller sends a monochrome monitor its video
// bit (08h) and its intensity bit (10h).
constexpr std::array<std::uint8_t, 16> kMonochromePalette{0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08,
                                                          0x10, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18};

// What the monochrome monitor makes of the two bits, as a grey: intensity
// alone is dim through a VGA's DAC and dark on an EGA's monitor, which
// brightens only what it shows.
Rgb monochromeGrey(std::uint8_t v, bool throughDac)
{
    const bool video = v & 0x08, intensity = v & 0x10;
    const auto level = static_cast<std::uint8_t>(video ? (intensity ? 63 : 42) : (intensity && throughDac ? 21 : 0));
    return Rgb{level, level, level};
}

bool offersMode(Adapter a, int mode)
{
    switch (a) {
    case Adapter::Mda:
    case Adapter::Hercules:
    case Adapter::EgaMono: return mode == 7;
    case Adapter::Cga:
    case Adapter::Ega:
    case Adapter::Mcga: return mode == 2 || mode == 3;
    case Adapter::Vga:
    case Adapter::VgaMono: return mode == 2 || mode == 3 || mode == 7;
    }
    return false;
}

int nativeScanLines(Adapter a)
{
    switch (a) {
    case Adapter::Cga: return 200;
    case Adapter::Vga:
    case Adapter::VgaMono:
    case Adapter::Mcga: return 400;
    default: return 350;
    }
}

// Each native height gives 25 rows: 400 / 16, 350 / 14 and 200 / 8. setMode relies on this when it
// sets the row count.
int nativeFontHeight(int scanLines) { return scanLines == 400 ? 16 : scanLines == 350 ? 14 : 8; }

}  // namespace

Video::Video(Adapter adapter)
    : adapter_(adapter)
{
    setMode(startsMonochrome(adapter) ? 7 : 3);
    // The first mode set is not to count as a change.
    changes_ = 0;
}

bool Video::setMode(int mode, bool clear)
{
    // A mode the adapter lacks is refused before anything is touched.
    if (!offersMode(adapter_, mode)) return false;
    mode_ = mode;
    // A VGA takes up the lines stored by selectScanLines here; the other adapters have one fixed
    // number.
    scanLines_ = isVga(adapter_) ? selectedScanLines_ : nativeScanLines(adapter_);
    fontHeight_ = nativeFontHeight(scanLines_);
    rows_ = 25;
    cursorRow_ = 0;
    cursorColumn_ = 0;
    if (monochrome()) {
        cursorStart_ = 11;
        cursorEnd_ = 12;
    } else {
        cursorStart_ = 6;
        cursorEnd_ = 7;
    }
    blink_ = true;
    border_ = 0;
    resetPalette();
    // Without clear the old text stays in memory and shows in the new mode.
    if (clear) clearMemory();
    changed();
    return true;
}

bool Video::loadFont(int height)
{
    const bool loadable = hasEgaBios(adapter_) || adapter_ == Adapter::Mcga;
    if (!loadable || (height != 8 && height != 14 && height != 16)) return false;
    fontHeight_ = height;
    // Partial rows are cut off: 350 lines with a height of 8 give 43 rows, with 16 they give 21.
    // The text in memory stays as it is.
    rows_ = std::min(kMaxRows, scanLines_ / height);
    cursorRow_ = std::min(cursorRow_, rows_ - 1);
    changed();
    return true;
}

// Only stores the choice, which stays for later mode sets; the present picture does not change
// until one comes.
bool Video::selectScanLines(int lines)
{
    if (!isVga(adapter_) || (lines != 350 && lines != 400)) return false;
    selectedScanLines_ = lines;
    return true;
}

// Two bytes a cell, character first: row 1, column 2 is at (80 + 2) * 2 = 164, its attribute at
// 165. Nothing is checked here, so callers must pass a cell within memory.
std::size_t Video::offsetOf(int row, int column) const
{
    return (static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)) * 2;
}

std::uint8_t Video::character(int row, int column) const { return memory_[offsetOf(row, column)]; }

std::uint8_t Video::attribute(int row, int column) const { return memory_[offsetOf(row, column) + 1]; }

void Video::put(int row, int column, std::uint8_t ch, std::uint8_t attr)
{
    // The limit is the tallest screen, not the rows shown now, so cells below the visible part can
    // be written too.
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kColumns) return;
    const auto at = offsetOf(row, column);
    if (memory_[at] == ch && memory_[at + 1] == attr) return;
    memory_[at] = ch;
    memory_[at + 1] = attr;
    changed();
}

void Video::scrollUp(int lines, std::uint8_t fill, int top, int left, int bottom, int right)
{
    shiftRows(lines, fill, top, left, bottom, right);
}

void Video::scrollDown(int lines, std::uint8_t fill, int top, int left, int bottom, int right)
{
    shiftRows(-lines, fill, top, left, bottom, right);
}

// A positive shift moves the window's text up, a negative one down. The bottom and right edges are
// trimmed to the screen, but a negative top or left, or an empty window, does nothing.
void Video::shiftRows(int shift, std::uint8_t fill, int top, int left, int bottom, int right)
{
    bottom = std::min(bottom, rows_ - 1);
    right = std::min(right, kColumns - 1);
    if (top < 0 || left < 0 || top > bottom || left > right) return;
    const int height = bottom - top + 1;
    // A shift of the full height puts every source row outside the window, so the whole window is
    // blanked.
    if (shift == 0 || std::abs(shift) > height) shift = height;
    // Up copies from below, so it goes top down; down goes bottom up.
    const int first = shift > 0 ? top : bottom, last = shift > 0 ? bottom : top, step = shift > 0 ? 1 : -1;
    for (int row = first; row != last + step; row += step) {
        const int from = row + shift;
        for (int column = left; column <= right; ++column) {
            // With rows 0 to 24 and a shift of 1, row 0 takes row 1, while row 24 would need row
            // 25 and is filled with blanks.
            if (from >= top && from <= bottom) {
                put(row, column, character(from, column), attribute(from, column));
            } else {
                put(row, column, ' ', fill);
            }
        }
    }
}

void Video::writeByte(std::size_t offset, std::uint8_t value)
{
    // Offsets past the end wrap round to the start of memory.
    auto& cell = memory_[offset % kMemorySize];
    if (cell == value) return;
    cell = value;
    changed();
}

void Video::setCursor(int row, int column)
{
    row = std::clamp(row, 0, rows_ - 1);
    column = std::clamp(column, 0, kColumns - 1);
    if (row == cursorRow_ && column == cursorColumn_) return;
    cursorRow_ = row;
    cursorColumn_ = column;
    changed();
}

void Video::setCursorShape(std::uint8_t start, std::uint8_t end)
{
    if (start == cursorStart_ && end == cursorEnd_) return;
    cursorStart_ = start;
    cursorEnd_ = end;
    changed();
}

void Video::setBlink(bool on)
{
    if (on == blink_) return;
    blink_ = on;
    changed();
}

void Video::setBorderColour(std::uint8_t colour)
{
    if (colour == border_) return;
    border_ = colour;
    changed();
}

// A VGA looks up twice: colour 6 gives palette value 20, which after the pixel mask picks DAC
// entry 20. An MCGA skips the palette and goes to the DAC directly; an EGA has the palette but no
// DAC. The remaining adapters have fixed colours.
Rgb Video::colour(int index) const
{
    index &= 15;
    switch (adapter_) {
    case Adapter::Vga:
    case Adapter::VgaMono: return dac_[palette_[static_cast<std::size_t>(index)] & pixelMask_];
    case Adapter::Mcga: return dac_[static_cast<std::size_t>(index) & pixelMask_];
    case Adapter::Ega: return egaColour(palette_[static_cast<std::size_t>(index)]);
    case Adapter::EgaMono: return monochromeGrey(palette_[static_cast<std::size_t>(index)], false);
    default: return cgaColour(index);
    }
}

void Video::writeDacIndex(std::uint8_t index)
{
    if (!hasDac(adapter_)) return;
    dacIndex_ = index;
    // Starting again at red abandons a colour that was only partly written.
    dacComponent_ = 0;
}

// Three writes fill one entry in the order red, green, blue, then the index moves on, so a run of
// entries needs the index only once. Just the low six bits count: FFh is stored as 63.
void Video::writeDacData(std::uint8_t value)
{
    if (!hasDac(adapter_)) return;
    auto& entry = dac_[dacIndex_];
    const auto v = static_cast<std::uint8_t>(value & 63);
    if (dacComponent_ == 0) entry.r = v;
    if (dacComponent_ == 1) entry.g = v;
    if (dacComponent_ == 2) entry.b = v;
    if (++dacComponent_ == 3) {
        dacComponent_ = 0;
        ++dacIndex_;
    }
    changed();
}

void Video::writePixelMask(std::uint8_t mask)
{
    if (!hasDac(adapter_)) return;
    pixelMask_ = mask;
    changed();
}

void Video::resetPalette()
{
    palette_ = monochrome() && hasEgaBios(adapter_) ? kMonochromePalette : kDefaultPalette;
    // Entries not filled below stay black.
    dac_.fill(Rgb{});
    if (isVga(adapter_) && monochrome()) {
        for (int i = 0; i < 64; ++i)
            dac_[static_cast<std::size_t>(i)] = monochromeGrey(static_cast<std::uint8_t>(i), true);
    } else if (isVga(adapter_)) {
        // DAC entry n holds the colour an EGA shows for palette value n, so the default palette
        // looks the same on both.
        for (int i = 0; i < 64; ++i) dac_[static_cast<std::size_t>(i)] = egaColour(static_cast<std::uint8_t>(i));
    } else if (adapter_ == Adapter::Mcga) {
        // With no palette in between, the 16 text colours have to sit in the first 16 entries
        // themselves.
        for (int i = 0; i < 16; ++i) dac_[static_cast<std::size_t>(i)] = cgaColour(i);
    }
    dacIndex_ = 0;
    dacComponent_ = 0;
    pixelMask_ = 0xFF;
}

// Does not report a change itself; setMode does so once it has finished.
void Video::clearMemory()
{
    for (std::size_t i = 0; i < kMemorySize; i += 2) {
        memory_[i] = ' ';
        memory_[i + 1] = 0x07;
    }
}

}  // namespace pc
