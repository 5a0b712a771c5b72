/*
 * Forks a child that runs the program in the given folder, with empty input and both outputs sent
 * to files there, then waits for it and gathers status, texts and peak memory. The files are read
 * only after the child has ended, and then removed. Two runs in one folder at the same time would
 * share them.
 */
#include "app/program_run.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/drives/disk_images.h"

namespace testing_app {

ProgramRun runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& folder)
{
    const auto outFile = folder / ".program.out", errFile = folder / ".program.err";
    std::vector<std::string> argv{TAVODOC_PROGRAM_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) {
        // The files are opened before chdir, so a relative folder still names the right place. Any
        // failure on the way ends the child with 127, as a shell reports a command it can't start.
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0) {}
    ProgramRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = testing_drives::slurp(outFile);
    run.err = testing_drives::slurp(errFile);
    run.maxResidentKiB = usage.ru_maxrss;
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return run;
}

}  // namespace testing_app
