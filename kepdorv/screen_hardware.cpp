#include "kepdorv/screen_hardware.h"

namespace kepdorv {

namespace {

void blinkThroughBios(Kit& kit, std::uint16_t blink)
{
    pc::Registers regs;
    regs[AX] = 0x1003;
    regs[BX] = blink;
    kit.pc.interrupt(0x10, regs);
}

// Mode control values: 80-column text, video on, and bit 5 for blinking.
constexpr std::uint8_t kBrightBackground = 0x09;
constexpr std::uint8_t kBlinking = 0x29;

}  // namespace

void FELLEACHTERGROND(Kit& kit, Integer AAN)
{
    const auto VIDEO = kit.VIDEOKAART;
    if (AAN != 0) {
        if (VIDEO & (MONO_MODE | HERCULES)) kit.pc.out(0x3B8, kBrightBackground);
        if (VIDEO & COLOUR_MODE) kit.pc.out(0x3D8, kBrightBackground);
        if (VIDEO & (EGA_MONO | EGA_COLOUR | VGA_MCGA)) blinkThroughBios(kit, 0);
    } else {
        if (VIDEO & MONO_MODE) kit.pc.out(0x3B8, kBlinking);
        if (VIDEO & COLOUR_MODE) kit.pc.out(0x3D8, kBlinking);
        if (VIDEO & (EGA_MONO | EGA_COLOUR | VGA_MCGA)) blinkThroughBios(kit, 1);
    }
}

void XPALETTE(Kit& kit, Integer A, Integer R, Integer G, Integer B)
{
    if (!(kit.VIDEOKAART & VGA_MCGA)) return;
    // The DAC registers a mode set gives the text colours: 6 and 8 to 15 differ.
    if (A > 7) A = static_cast<Integer>(A + 48);
    if (A == 6) A = 20;
    kit.pc.out(0x3C6, 0xFF);
    kit.pc.out(0x3C8, static_cast<std::uint8_t>(A));
    kit.pc.out(0x3C9, static_cast<std::uint8_t>(R));
    kit.pc.out(0x3C9, static_cast<std::uint8_t>(G));
    kit.pc.out(0x3C9, static_cast<std::uint8_t>(B));
}

void RETRACE(Kit& kit)
{
    if (!(kit.VIDEOKAART & VGA_MCGA)) return;
    constexpr std::uint8_t kVerticalRetrace = 0x08;
    while (kit.pc.inp(0x3DA) & kVerticalRetrace) {}
    while (!(kit.pc.inp(0x3DA) & kVerticalRetrace)) {}
}

}  // namespace kepdorv
