#pragma once
// What a print job of the document must send to the printer: each line with
// its colour sequences removed and CR LF, 64 lines to a page, each page
// closed by an empty line, a 79-character footer, CR and form feed; a page
// cut short by Esc is filled with empty lines first.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The footer of a page: the title from column 1, the disk field ending in
// column 78 and the page field around column 40, each over what is there.
std::string pageFooter(std::string_view title, int disk, int page);

// A line without its colour sequences: everything from an ESC "[" up to
// and including the next "m". An ESC "[" with no "m" after it is printed
// unchanged with the rest of the line, so that no text is lost on paper.
std::string withoutSequences(std::string_view line);

struct JobExpectation {
    std::string bytes;
    // The bytes sent before the line at which Esc was read.
    std::size_t bytesBeforeEsc = 0;
    bool escRead = false;
};

// The whole job for lines 1 to `last` of `store`, when Esc is read as line
// `escAt` is due (0: never).
JobExpectation expectedJob(const std::vector<std::string>& store, int last, int escAt, std::string_view title,
                           int disk);

}  // namespace fuzz
