#include "platform/bios.h"

namespace pc {

namespace {

void setMode(Video& video, Registers& regs)
{
    const auto al = regs.low(Reg::Ax);
    video.setMode(al & 0x7F, (al & 0x80) == 0);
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

void paletteServices(Video& video, Registers& regs)
{
    const auto a = video.adapter();
    const bool hasAttributeControl = hasEgaBios(a) || a == Adapter::Mcga;
    if (regs.low(Reg::Ax) == 0x03 && hasAttributeControl) video.setBlink(regs.low(Reg::Bx) != 0);
}

void fontServices(Video& video, Registers& regs)
{
    switch (regs.low(Reg::Ax)) {
    case 0x11: video.loadFont(14); break;
    case 0x12: video.loadFont(8); break;
    case 0x14: video.loadFont(16); break;
    default: break;
    }
}

void egaInformation(const Video& video, Registers& regs)
{
    if (!hasEgaBios(video.adapter())) return;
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

void alternateSelect(Video& video, Registers& regs)
{
    switch (regs.low(Reg::Bx)) {
    case 0x10: egaInformation(video, regs); break;
    case 0x30: selectScanLines(video, regs); break;
    default: break;
    }
}

void displayCombination(const Video& video, Registers& regs)
{
    const auto a = video.adapter();
    if (regs.low(Reg::Ax) != 0x00 || !hasDisplayCombination(a)) return;
    std::uint8_t code = 0x08;  // VGA with colour display
    if (a == Adapter::VgaMono) code = 0x07;
    if (a == Adapter::Mcga) code = 0x0C;
    regs.setLow(Reg::Ax, 0x1A);
    regs.setLow(Reg::Bx, code);
    regs.setHigh(Reg::Bx, 0);
}

}  // namespace

void videoBios(Video& video, Registers& regs)
{
    switch (regs.high(Reg::Ax)) {
    case 0x00: setMode(video, regs); break;
    case 0x01: video.setCursorShape(regs.high(Reg::Cx), regs.low(Reg::Cx)); break;
    case 0x02: video.setCursor(regs.high(Reg::Dx), regs.low(Reg::Dx)); break;
    case 0x03: readCursor(video, regs); break;
    case 0x06: scroll(video, regs, true); break;
    case 0x07: scroll(video, regs, false); break;
    case 0x08: readCellAtCursor(video, regs); break;
    case 0x09: writeCellsAtCursor(video, regs); break;
    case 0x0F: readMode(video, regs); break;
    case 0x10: paletteServices(video, regs); break;
    case 0x11: fontServices(video, regs); break;
    case 0x12: alternateSelect(video, regs); break;
    case 0x1A: displayCombination(video, regs); break;
    default: break;
    }
}

}  // namespace pc
