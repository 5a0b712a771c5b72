/*
 * Passes the program's calls on to the page's script and converts values on the way. The script's
 * functions have C linkage, so their names stay unmangled. Clock times and sample positions cross
 * as doubles, texts as pointer and length, and flags as ints. The methods here keep no state
 * between calls.
 */
#include "host/web/browser_page.h"

#include <cmath>
#include <string>

// The page's script (page_library.js) answers these.
extern "C" {
double tavodoc_page_now();
void tavodoc_page_show_lines(const std::uint8_t* rgba, int width, int height, int first, int count);
void tavodoc_page_show_border(double argb);
void tavodoc_page_wait(int millis);
void tavodoc_page_breathe();
int tavodoc_page_sound_on();
double tavodoc_page_sound_sample();
void tavodoc_page_play_samples(const std::int16_t* samples, int count, double at);
void tavodoc_page_download(const char* name, int nameLength, const char* bytes, int length);
int tavodoc_page_adapter(char* name, int size);
double tavodoc_page_local_micros_of_day();
void tavodoc_page_take_document();
void tavodoc_page_program_ended(int failed);
}

namespace host::web {

// A double holds whole numbers exactly up to 2^53, so microseconds survive the crossing.
std::int64_t BrowserPage::micros() { return static_cast<std::int64_t>(std::llround(tavodoc_page_now())); }

void BrowserPage::showLines(const std::uint8_t* rgba, int width, int height, int first, int count)
{
    tavodoc_page_show_lines(rgba, width, height, first, count);
}

// An opaque colour such as 0xFF000000 exceeds a signed 32-bit int; as a double it arrives positive
// and exact.
void BrowserPage::showBorder(std::uint32_t argb) { tavodoc_page_show_border(argb); }

void BrowserPage::wait(int millis) { tavodoc_page_wait(millis); }

void BrowserPage::breathe() { tavodoc_page_breathe(); }

bool BrowserPage::soundOn() { return tavodoc_page_sound_on() != 0; }

// The cast drops a fraction where micros() rounds: 2.7 becomes 2 here, 3 there.
std::int64_t BrowserPage::soundSample() { return static_cast<std::int64_t>(tavodoc_page_sound_sample()); }

void BrowserPage::playSamples(const std::int16_t* samples, std::size_t count, std::int64_t at)
{
    tavodoc_page_play_samples(samples, static_cast<int>(count), static_cast<double>(at));
}

void BrowserPage::download(std::string_view name, std::string_view bytes)
{
    // The lengths go along because a string_view need not end in a null byte.
    tavodoc_page_download(name.data(), static_cast<int>(name.size()), bytes.data(), static_cast<int>(bytes.size()));
}

pc::Adapter BrowserPage::adapter()
{
    char name[32] = {};
    const int length = tavodoc_page_adapter(name, sizeof name);
    // The returned length, not a terminator, bounds the name; one that adapterFromName() does not
    // recognise gives VGA.
    return pc::adapterFromName(std::string_view(name, static_cast<std::size_t>(length))).value_or(pc::Adapter::Vga);
}

std::int64_t BrowserPage::localMicrosOfDay()
{
    return static_cast<std::int64_t>(std::llround(tavodoc_page_local_micros_of_day()));
}

void BrowserPage::takeDocument() { tavodoc_page_take_document(); }

void BrowserPage::programEnded(bool failed) { tavodoc_page_program_ended(failed ? 1 : 0); }

}  // namespace host::web
