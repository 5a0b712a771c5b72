#include "pc/bios.h"

namespace pc {

namespace {

// The modes an adapter's BIOS can set, text and graphics; this PC shows only
// the 80-column text modes among them.
bool adapterHasMode(Adapter a, int mode)
{
    switch (a) {
    case Adapter::Mda:
    case Adapter::Hercules: return mode == 7;
    case Adapter::Cga: return mode <= 6;
    case Adapter::Ega: return mode <= 6 || (mode >= 0x0D && mode <= 0x10);
    case Adapter::EgaMono: return mode == 7 || mode == 0x0F;
    case Adapter::Vga:
    case Adapter::VgaMono: return mode <= 7 || (mode >= 0x0D && mode <= 0x13);
    case Adapter::Mcga: return mode <= 6 || mode == 0x11 || mode == 0x13;
    }
    return false;
}

// The BIOS functions beyond the PC's first ones exist from the EGA on.
bool hasPaletteAndFonts(Adapter a) { return hasEgaBios(a) || a == Adapter::Mcga; }

bool setMode(Video& video, Registers& regs)
{
    const auto al = regs.low(Reg::Ax);
    const int mode = al & 0x7F;
    if (video.setMode(mode, (al & 0x80) == 0)) return true;
    return !adapterHasMode(video.adapter(), mode);
}

void readCursor(const Video& video, Registers& regs)
{
    regs.setHigh(Reg::Dx, static_cast<std::uint8_t>(video.cursorRow()));
    regs.setLow(Reg::Dx, static_cast<std::uint8_t>(video.cursorColumn()));
    regs.setHigh(Reg::Cx, video.cursorStart());
    regs.setLow(Reg::Cx, video.cursorEnd());
}

void scroll(Video& video, Registers& regs, bool up)
{
    const int lines = regs.low(Reg::Ax);
    const auto fill = regs.high(Reg::Bx);
    const int top = regs.high(Reg::Cx), left = regs.low(Reg::Cx);
    const int bottom = regs.high(Reg::Dx), right = regs.low(Reg::Dx);
    if (up) {
        video.scrollUp(lines, fill, top, left, bottom, right);
    } else {
        video.scrollDown(lines, fill, top, left, bottom, right);
    }
}

void readCellAtCursor(const Video& video, Registers& regs)
{
    regs.setLow(Reg::Ax, video.character(video.cursorRow(), video.cursorColumn()));
    regs.setHigh(Reg::Ax, video.attribute(video.cursorRow(), video.cursorColumn()));
}

void writeCellsAtCursor(Video& video, Registers& regs)
{
    int row = video.cursorRow(), column = video.cursorColumn();
    for (int n = regs[Reg::Cx]; n > 0 && row < video.rows(); --n) {
        video.put(row, column, regs.low(Reg::Ax), regs.low(Reg::Bx));
        if (++column == Video::kColumns) {
            column = 0;
            ++row;
        }
    }
}

void readMode(const Video& video, Registers& regs)
{
    regs.setLow(Reg::Ax, static_cast<std::uint8_t>(video.mode()));
    regs.setHigh(Reg::Ax, Video::kColumns);
    regs.setHigh(Reg::Bx, 0);
}

bool paletteServices(Video& video, Registers& regs)
{
    if (!hasPaletteAndFonts(video.adapter())) return true;
    if (regs.low(Reg::Ax) != 0x03) return false;
    video.setBlink(regs.low(Reg::Bx) != 0);
    return true;
}

bool fontServices(Video& video, Registers& regs)
{
    if (!hasPaletteAndFonts(video.adapter())) return true;
    switch (regs.low(Reg::Ax)) {
    case 0x11: video.loadFont(14); return true;
    case 0x12: video.loadFont(8); return true;
    case 0x14: video.loadFont(16); return true;
    default: return false;
    }
}

void egaInformation(const Video& video, Registers& regs)
{
    const bool mono = video.monochrome();
    regs.setHigh(Reg::Bx, mono ? 1 : 0);
    regs.setLow(Reg::Bx, 3);  // 256 KiB
    regs.setHigh(Reg::Cx, 0);
    regs.setLow(Reg::Cx, mono ? 0x0B : 0x09);  // the switch settings
}

void selectScanLines(Video& video, Registers& regs)
{
    static constexpr int kLines[] = {200, 350, 400};
    const auto choice = regs.low(Reg::Ax);
    if (choice < 3 && video.selectScanLines(kLines[choice])) regs.setLow(Reg::Ax, 0x12);
}

bool alternateSelect(Video& video, Registers& regs)
{
    const auto a = video.adapter();
    if (!hasEgaBios(a)) return true;
    switch (regs.low(Reg::Bx)) {
    case 0x10: egaInformation(video, regs); return true;
    case 0x30:
        // The EGA's BIOS has no choice of scan lines.
        if (isVga(a)) selectScanLines(video, regs);
        return true;
    default: return false;
    }
}

bool displayCombination(const Video& video, Registers& regs)
{
    const auto a = video.adapter();
    if (!hasDisplayCombination(a)) return true;
    if (regs.low(Reg::Ax) != 0x00) return false;
    std::uint8_t code = 0x08;  // VGA with colour display
    if (a == Adapter::VgaMono) code = 0x07;
    if (a == Adapter::Mcga) code = 0x0C;
    regs.setLow(Reg::Ax, 0x1A);
    regs.setLow(Reg::Bx, code);
    regs.setHigh(Reg::Bx, 0);
    return true;
}

}  // namespace

bool videoBios(Video& video, Registers& regs)
{
    switch (regs.high(Reg::Ax)) {
    case 0x00: return setMode(video, regs);
    case 0x01: video.setCursorShape(regs.high(Reg::Cx), regs.low(Reg::Cx)); return true;
    case 0x02: video.setCursor(regs.high(Reg::Dx), regs.low(Reg::Dx)); return true;
    case 0x03: readCursor(video, regs); return true;
    case 0x06: scroll(video, regs, true); return true;
    case 0x07: scroll(video, regs, false); return true;
    case 0x08: readCellAtCursor(video, regs); return true;
    case 0x09: writeCellsAtCursor(video, regs); return true;
    case 0x0F: readMode(video, regs); return true;
    case 0x10: return paletteServices(video, regs);
    case 0x11: return fontServices(video, regs);
    case 0x12: return alternateSelect(video, regs);
    case 0x1A: return displayCombination(video, regs);
    default: return false;
    }
}

}  // namespace pc
