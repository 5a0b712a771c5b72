// The time from a key to the frame that shows what it did: the viewer pages
// through a document, PgDn and PgUp in turn, on the terminal display. Its
// PC gets each key straight into its keyboard buffer. A key counts from
// the moment it is given until the frame of the wait it led to has been
// presented. Prints the median and the 95th percentile on standard error;
// measures only. The window is measured from outside, through the X server
// (window_probe.cpp).
//
//   tavodoc_bench_key_to_frame terminal [KEYS]   (in the document's folder)

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/viewer_run.h"
#include "host/terminal/terminal_display.h"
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
    const int keys = argc > 2 ? std::stoi(argv[2]) : 200;
    app::Options options;
    options.speaker = app::SpeakerKind::Off;
    const auto config = app::machineConfig(options);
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
