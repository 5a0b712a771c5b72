#pragma once
// What the PC needs of the web page it runs in: its clock, its canvas, its
// sound output, its downloads, and a way back to the browser's event loop.
// The page's bridge implements it in the browser; tests use a stand-in.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace host::web {

class Page {
public:
    virtual ~Page() = default;

    // The page's steady clock, in microseconds.
    virtual std::int64_t micros() = 0;

    // Shows scan lines [first, first + count) of a picture `width` dots
    // across and `height` lines down, RGBA bytes a line after another from
    // the picture's top. A picture of another size starts anew.
    virtual void showLines(const std::uint8_t* rgba, int width, int height, int first, int count) = 0;
    // The colour around the picture, 0xAARRGGBB.
    virtual void showBorder(std::uint32_t argb) = 0;

    // Returns to the browser until the reader gives input or `millis` have
    // passed (kUntilWoken: input only).
    virtual void wait(int millis) = 0;
    // Returns to the browser for a moment while the PC works, so the page
    // takes input and shows what was drawn.
    virtual void breathe() = 0;

    // Whether the reader has the sound on, and the browser lets it play.
    virtual bool soundOn() = 0;
    // The sample the sound output plays now, at 48 kHz.
    virtual std::int64_t soundSample() = 0;
    // Plays 48 kHz samples from sample `at` of the sound output on.
    virtual void playSamples(const std::int16_t* samples, std::size_t count, std::int64_t at) = 0;

    // Offers the bytes to the reader as a file download.
    virtual void download(std::string_view name, std::string_view bytes) = 0;
};

}  // namespace host::web
