// Opens a 1.44 MB floppy image and a 50 MB ZIP archive the way a reader
// does (tavodoc --display headless SOURCE: the drive is made, the document
// loaded and its first screen shown) and prints the time and peak memory
// next to copying the same document out with mcopy and bsdtar. Measures
// only; asserts nothing. Needs mkfs.fat, mtools, zip and bsdtar.
//
//   build/bench/tavodoc_bench_drives [RUNS]   (default 5)

#include <algorithm>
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

namespace {

using Clock = std::chrono::steady_clock;

struct Measured {
    double seconds = 0;
    long maxResidentKiB = 0;
};

// One run of a command in `folder`, its output thrown away; the shell
// becomes the command, so the peak memory is the command's own.
Measured measure(const std::filesystem::path& folder, const std::string& command)
{
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        ::execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null").c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    return {std::chrono::duration<double>(Clock::now() - start).count(), usage.ru_maxrss};
}

void report(const std::filesystem::path& folder, const char* what, const std::string& command, int runs)
{
    std::vector<Measured> all;
    for (int i = 0; i < runs; ++i) all.push_back(measure(folder, command));
    std::sort(all.begin(), all.end(), [](const Measured& a, const Measured& b) { return a.seconds < b.seconds; });
    const auto& median = all[all.size() / 2];
    long peak = 0;
    for (const auto& m : all) peak = std::max(peak, m.maxResidentKiB);
    std::printf("%-44s %8.1f ms %8.1f MiB\n", what, median.seconds * 1000, peak / 1024.0);
}

void run(const std::string& command)
{
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const auto dir = std::filesystem::temp_directory_path() / ("tavodoc-bench-drives-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string d = "'" + dir.string() + "'";
    const std::string sample = "'" TAVODOC_EXAMPLES_DIR "/TAVO.DOC'";
    const std::string program = "'" TAVODOC_PROGRAM_PATH "'";

    // A full floppy: the document in a folder among 1.3 MB of other files.
    std::mt19937 random(1);
    std::string noise(24 << 20, '\0');
    for (auto& c : noise) c = static_cast<char>(random());
    std::ofstream(dir / "ruis.bin", std::ios::binary).write(noise.data(), 1300 * 1024);
    run("cd " + d +
        " && mkfs.fat -C kep.img 1440 >/dev/null && mmd -i kep.img ::SPEL && mcopy -i kep.img ruis.bin ::RUIS.BIN && "
        "mcopy -i kep.img " +
        sample + " ::SPEL/SPEL.DOC");
    // A 50 MB archive: incompressible members before the document, stored
    // and deflated ones.
    std::ofstream(dir / "ruis1.bin", std::ios::binary).write(noise.data(), noise.size());
    std::ofstream(dir / "ruis2.bin", std::ios::binary).write(noise.data() + 1, noise.size() - 1);
    run("cd " + d + " && cp " + sample +
        " TAVO.DOC && for i in $(seq 1 200); do cp TAVO.DOC tekst$i.doc; done && zip -q kep.zip ruis1.bin ruis2.bin "
        "tekst*.doc TAVO.DOC");
    // What the children start with counts in their peak memory.
    std::string().swap(noise);

    std::printf("%-44s %11s %12s\n", "", "median", "peak memory");
    report(dir, "tavodoc --display headless kep.img SPEL\\SPEL.DOC",
           program + " --display headless kep.img 'SPEL\\SPEL.DOC'", runs);
    report(dir, "mcopy -i kep.img ::SPEL/SPEL.DOC -", "mcopy -i kep.img ::SPEL/SPEL.DOC -", runs);
    report(dir, "tavodoc --display headless kep.zip (50 MB)", program + " --display headless kep.zip", runs);
    report(dir, "bsdtar -xOf kep.zip TAVO.DOC", "bsdtar -xOf kep.zip TAVO.DOC", runs);
    report(dir, "tavodoc --display headless (a folder)", program + " --display headless", runs);
    std::printf("(kep.zip is %.1f MB)\n", static_cast<double>(std::filesystem::file_size(dir / "kep.zip")) / 1e6);
    std::filesystem::remove_all(dir);
    return 0;
}
