// The time from a key to the frame that shows what it did: the viewer pages
// through a document, PgDn and PgUp in turn, on the window or the terminal
// display. The window gets each key as an SDL key event in its queue, the
// terminal's PC straight into its keyboard buffer (the terminal's own input
// cannot be written from inside). A key counts from the moment it is given
// until the frame of the wait it led to has been presented. Prints the
// median and the 95th percentile on standard error; measures only.
//
//   tavodoc_bench_key_to_frame window|terminal [KEYS]   (in the document's folder)

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/viewer_run.h"
#include "host/terminal/terminal_display.h"
#include "host/window/window_display.h"
#include "pc/bios_keys.h"
#include "pc/machine.h"

namespace {

class KeyToFrame : public pc::Console {
public:
    using Send = std::function<void(pc::Machine&, pc::BiosKey, std::int64_t until)>;

    KeyToFrame(pc::Console& inner, Send send, int keys)
        : inner_(inner),
          send_(std::move(send)),
          keys_(keys)
    {
    }

    std::int64_t now() override { return inner_.now(); }
    void poll(pc::Machine& machine) override { inner_.poll(machine); }
    void idle(pc::Machine& machine, std::int64_t until) override
    {
        if (waiting_) {
            // The wait the key led to: its frame is presented first.
            inner_.idle(machine, inner_.now());
            micros_.push_back(static_cast<double>(inner_.now() - sentAt_));
            waiting_ = false;
        }
        if (sent_ == keys_ + 2) throw host::MachineHalted();
        // Past the last key, Esc and J end the viewer.
        const pc::BiosKey key = sent_ == keys_       ? pc::keys::Esc
                                : sent_ == keys_ + 1 ? pc::keys::character('j')
                                : sent_ % 2 == 0     ? pc::keys::PgDn
                                                     : pc::keys::PgUp;
        waiting_ = sent_ < keys_;
        ++sent_;
        sentAt_ = inner_.now();
        send_(machine, key, until);
    }
    std::vector<double>& samples() { return micros_; }

private:
    pc::Console& inner_;
    Send send_;
    int keys_;
    int sent_ = 0;
    bool waiting_ = false;
    std::int64_t sentAt_ = 0;
    std::vector<double> micros_;
};

void pushKey(pc::BiosKey key)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key == pc::keys::PgDn   ? SDLK_PAGEDOWN
                           : key == pc::keys::PgUp ? SDLK_PAGEUP
                           : key == pc::keys::Esc  ? SDLK_ESCAPE
                                                   : SDLK_j;
    SDL_PushEvent(&event);
    if (key.ascii == 'j') {
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        std::strcpy(text.text.text, "j");
        SDL_PushEvent(&text);
    }
}

void report(const char* display, std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    if (samples.empty()) return;
    const auto at = [&samples](double q) { return samples[static_cast<std::size_t>(q * (samples.size() - 1))]; };
    std::fprintf(stderr, "%s: key to frame over %zu PgDn/PgUp: median %.2f ms, 95th percentile %.2f ms\n", display,
                 samples.size(), at(0.5) / 1000, at(0.95) / 1000);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string display = argc > 1 ? argv[1] : "window";
    const int keys = argc > 2 ? std::stoi(argv[2]) : 200;
    app::Options options;
    options.speaker = app::SpeakerKind::Off;
    const auto config = app::machineConfig(options);
    if (display == "window") {
        host::window::WindowDisplay window({.adapter = options.adapter, .title = "tavodoc key to frame"});
        KeyToFrame bench(
            window,
            [&window](pc::Machine& machine, pc::BiosKey key, std::int64_t until) {
                pushKey(key);
                window.idle(machine, until);
            },
            keys);
        app::runViewerOn(bench, config);
        report("window", bench.samples());
        return 0;
    }
    std::vector<double> samples;
    {
        host::terminal::TerminalDisplay terminal;
        KeyToFrame bench(
            terminal, [](pc::Machine& machine, pc::BiosKey key, std::int64_t) { machine.keyPressed(key); }, keys);
        app::runViewerOn(bench, config);
        samples = bench.samples();
    }
    report("terminal", samples);
    return 0;
}
