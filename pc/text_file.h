#pragma once
// Sequential reading of a DOS text file. A line ends at CR (a LF right after
// it belongs to the same line end) or at a lone LF; CTRL-Z ends the file; a
// last line without terminator is still a line.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "pc/drive.h"

namespace pc {

enum class ReadResult { Ok, PastEnd, Error };

class TextFile {
public:
    explicit TextFile(std::unique_ptr<DriveFile> file);

    // True when no line is left: the data has ended or CTRL-Z is next.
    bool atEnd();
    // Reads the next line without its terminator. Characters past
    // `maxLength` are skipped up to the line end, so memory stays bounded.
    // `onTheWay`, when set, is called each time a line goes on past a
    // buffer's worth of data, so a huge line does not hold up the caller.
    ReadResult readLine(std::string& line, std::size_t maxLength, const std::function<void()>& onTheWay = {});

private:
    // The next byte without taking it: -1 at the end, -2 on a read error.
    int peek();
    bool fill();

    std::unique_ptr<DriveFile> file_;
    // Left uncleared: only what the reads bring in is ever looked at, so a
    // short document touches no more of it than its own length.
    std::unique_ptr<char[]> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace pc
