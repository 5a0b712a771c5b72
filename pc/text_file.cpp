#include "pc/text_file.h"

#include <algorithm>
#include <cstring>

namespace pc {

namespace {
// Two pages: a read from the page cache costs about a microsecond, while
// every page of the buffer stays in the viewer's memory as long as it runs.
constexpr std::size_t kBufferSize = 8 * 1024;
constexpr char kCtrlZ = 0x1A;
// The characters before the first CR, LF or CTRL-Z; memchr is much faster
// than a loop over the bytes on long lines.
std::size_t ordinaryRun(const char* start, std::size_t available)
{
    std::size_t run = available;
    for (const char stop : {'\r', '\n', kCtrlZ}) {
        if (const void* at = std::memchr(start, stop, run))
            run = static_cast<std::size_t>(static_cast<const char*>(at) - start);
    }
    return run;
}

}  // namespace

TextFile::TextFile(std::unique_ptr<DriveFile> file)
    : file_(std::move(file)),
      buffer_(new char[kBufferSize])
{
}

bool TextFile::fill()
{
    if (ended_ || failed_) return false;
    const auto got = file_->read(buffer_.get(), kBufferSize);
    position_ = 0;
    length_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    if (got < 0) failed_ = true;
    if (got == 0) ended_ = true;
    return got > 0;
}

int TextFile::peek()
{
    if (position_ == length_ && !fill()) return failed_ ? -2 : -1;
    return static_cast<unsigned char>(buffer_[position_]);
}

bool TextFile::atEnd()
{
    const int next = peek();
    return next == -1 || next == kCtrlZ;
}

ReadResult TextFile::readLine(std::string& line, std::size_t maxLength, const std::function<void()>& onTheWay)
{
    line.clear();
    int next = peek();
    if (next == -2) return ReadResult::Error;
    if (next == -1 || next == kCtrlZ) return ReadResult::PastEnd;
    for (;;) {
        // Take the run of ordinary characters up to the next line end at once.
        const char* start = buffer_.get() + position_;
        const std::size_t run = ordinaryRun(start, length_ - position_);
        if (line.size() < maxLength) line.append(start, std::min(run, maxLength - line.size()));
        position_ += run;

        if (position_ == length_ && onTheWay) onTheWay();
        next = peek();
        if (next == -2) return ReadResult::Error;
        if (next == -1 || next == kCtrlZ) return ReadResult::Ok;
        if (next != '\r' && next != '\n') continue;  // the buffer ran out mid-line
        ++position_;
        if (next == '\r') {
            next = peek();
            if (next == -2) return ReadResult::Error;
            if (next == '\n') ++position_;
        }
        return ReadResult::Ok;
    }
}

}  // namespace pc
