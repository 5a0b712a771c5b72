#pragma once
// The file a recording goes to. A new name is written as the recording
// goes; an existing file is kept until the recording is over and replaced
// by it then, so a run that never starts, or a program killed outright,
// leaves it as it was (a kill leaves the unfinished recording beside it, as
// ".NAME.XXXXXX"). Only a plain file or a name not yet taken will do: a
// symbolic link, a FIFO, a device or a folder is refused.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "host/sound/wav_output.h"

namespace host::sound {

class WavFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws WavFileError, with the line that says why, when `path` names
// something a recording may not go to. Touches nothing.
void checkRecordingName(const std::filesystem::path& path);

class RecordingFile : public WavOutput {
public:
    // Checks the name and creates the file; throws WavFileError.
    explicit RecordingFile(const std::filesystem::path& path);
    // A file never finished is removed.
    ~RecordingFile() override;
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    Written write(const std::uint8_t* bytes, std::size_t size, std::uint64_t at) override;
    int resize(std::uint64_t size) override;
    int finish() override;

private:
    std::filesystem::path path_;
    // Where the recording is written while an existing file waits for it;
    // empty when it is written under its name.
    std::filesystem::path beside_;
    int fd_ = -1;
};

}  // namespace host::sound
