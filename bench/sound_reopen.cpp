// How long a tone waits for the host's sound output: from the moment the
// tone is asked for to the moment the speaker program says the output has
// written its first samples (the first buffer it fills after the tone), for
// SDL's dummy and disk drivers standing in for a sound card. Twenty tones
// each after a pause of half a second, while the output stays open, twenty
// after a second and a half, after which the speaker has closed its output
// and opens it again for every tone, and three after eleven seconds, after
// which the speaker has ended and a new one is started for every tone.
// Prints the median and spread. Measures only; asserts nothing.
//
//   build/bench/tavodoc_bench_sound_reopen

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/host_sound.h"

namespace {

using Clock = std::chrono::steady_clock;

void measure(const char* driver, double pause, int tones)
{
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    std::vector<double> waits;
    {
        app::HostSound sound;
        // The first tone starts the speaker; the measured ones come after.
        sound.play(pc::Tone{440, 0, 1000});
        std::int64_t machine = 0;
        for (int k = 0; k < tones; ++k) {
            std::this_thread::sleep_for(std::chrono::duration<double>(pause));
            machine += static_cast<std::int64_t>(pause * 1e6);
            const auto before = sound.samplesPlayed();
            const auto asked = Clock::now();
            sound.play(pc::Tone{1000, machine, machine + 50000});
            while (sound.samplesPlayed() == before && Clock::now() - asked < std::chrono::seconds(2))
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
            machine += 50000;
        }
        sound.end(machine, pc::RunEnd::Stop);
    }
    std::sort(waits.begin(), waits.end());
    std::printf(
        "%-5s after %.1f s of silence: tone asked -> first samples out, median %.2f ms (min %.2f, max %.2f, %zu "
        "tones)\n",
        driver, pause, waits[waits.size() / 2], waits.front(), waits.back(), waits.size());
}

}  // namespace

int main()
{
    const auto folder = std::filesystem::temp_directory_path() / ("tavodoc-reopen-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ::setenv("SDL_DISKAUDIOFILE", (folder / "output.raw").c_str(), 1);
    for (const auto* driver : {"dummy", "disk"})
        for (const auto& [pause, tones] : {std::pair{0.5, 20}, std::pair{1.5, 20}, std::pair{11.0, 3}})
            measure(driver, pause, tones);
    std::filesystem::remove_all(folder);
}
