#pragma once
// Where LPT1's print jobs go on the host: appended to a file, or piped to a
// command run with /bin/sh -c. Each job is delivered whole when it ends.

#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>

#include "platform/printer.h"

namespace pc {

// Ready when the file can be opened for appending; created when a job starts.
class FilePrinter : public PrinterTarget {
public:
    explicit FilePrinter(std::filesystem::path path)
        : path_(std::move(path))
    {
    }
    ~FilePrinter() override { abandonJob(); }

    std::uint8_t status() override;
    bool send(std::string_view bytes) override;
    bool endJob() override;
    void abandonJob() override;

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// Ready when the shell can be started; the command starts with the job, its
// output goes nowhere, and a job ends well when the command exits with 0.
class PipePrinter : public PrinterTarget {
public:
    explicit PipePrinter(std::string command)
        : command_(std::move(command))
    {
    }
    ~PipePrinter() override { abandonJob(); }

    std::uint8_t status() override;
    bool send(std::string_view bytes) override;
    bool endJob() override;
    void abandonJob() override;

private:
    bool start();
    // The command's exit status; -1 when it did not exit normally.
    int finish();

    std::string command_;
    pid_t child_ = -1;
    int fd_ = -1;
};

// "|COMMAND" pipes to the command; anything else is a file path, taken
// relative to `directory`.
std::shared_ptr<PrinterTarget> printerTarget(const std::string& target, const std::filesystem::path& directory);

}  // namespace pc
