#pragma once
// The page as the browser has it: the calls of the page's script that the
// display, the speaker and the printer make, and the few the program makes
// between its runs.

#include "host/web/page.h"
#include "pc/adapter.h"

namespace host::web {

class BrowserPage : public Page {
public:
    std::int64_t micros() override;
    void showLines(const std::uint8_t* rgba, int width, int height, int first, int count) override;
    void showBorder(std::uint32_t argb) override;
    void wait(int millis) override;
    void breathe() override;
    bool soundOn() override;
    std::int64_t soundSample() override;
    void playSamples(const std::int16_t* samples, std::size_t count, std::int64_t at) override;
    void download(std::string_view name, std::string_view bytes) override;

    // The adapter the page's address asks for (?adapter=NAME), VGA if none.
    pc::Adapter adapter();
    // The reader's local time of day, for the PC's clock.
    std::int64_t localMicrosOfDay();
    // Puts the document the page has for the PC on its drive.
    void takeDocument();
    // The program has ended: the page offers to start it again.
    void programEnded(bool failed);
};

}  // namespace host::web
