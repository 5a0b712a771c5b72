// Loads very large documents the way the viewer does at start-up and prints
// the time and peak memory next to a plain read of the same file: a file of
// one line, and a file of random bytes. Measures only; asserts nothing.
//
//   build/bench/tavodoc_bench_loader [MEGABYTES]   (default 200)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/viewer_run.h"
#include "host/headless/headless.h"
#include "pc/bios_keys.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void writeFile(const std::filesystem::path& path, std::size_t megabytes, bool random)
{
    std::ofstream out(path, std::ios::binary);
    std::vector<char> block(1 << 20, 'x');
    std::mt19937 bytes(20261222);
    for (std::size_t i = 0; i < megabytes; ++i) {
        if (random) {
            for (auto& b : block) b = static_cast<char>(bytes());
        }
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
}

double plainRead(const std::filesystem::path& path)
{
    const auto start = Clock::now();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<char> block(1 << 20);
    while (std::fread(block.data(), 1, block.size(), file) > 0) {}
    std::fclose(file);
    return seconds(start);
}

// Starts the viewer on the document until it waits for the reader.
void viewerLoad(const std::filesystem::path& folder)
{
    host::HeadlessDisplay display;
    display.next(host::KeyPress{pc::keys::Enter});  // for the cut-off message
    pc::MachineConfig config;
    config.directory = folder;
    app::runViewerOn(display, config);
}

void measure(const char* name, std::size_t megabytes, bool random)
{
    const auto folder = std::filesystem::temp_directory_path() / ("tavodoc-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    writeFile(folder / "TAVO.DOC", megabytes, random);
    const double read = plainRead(folder / "TAVO.DOC");
    // In a child of its own, so the peak memory is the load's alone.
    const pid_t child = ::fork();
    if (child == 0) {
        const auto start = Clock::now();
        viewerLoad(folder);
        const double load = seconds(start);
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        std::printf("%-14s %4zu MiB   plain read %6.2f s   viewer start-up %6.2f s   peak memory %6ld KiB\n", name,
                    megabytes, read, load, usage.ru_maxrss);
        std::fflush(stdout);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::filesystem::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
    measure("one line", megabytes, false);
    measure("random bytes", megabytes, true);
    return 0;
}
