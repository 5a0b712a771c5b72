#pragma once
// Where the program's lines for the reader go: standard output or standard
// error, or a test's string. Plain writes through C's streams, so that a run
// does not set up C++'s streams and their locales for a few lines.

#include <cstdio>
#include <string_view>

namespace app {

class TextOut {
public:
    virtual ~TextOut() = default;
    virtual void write(std::string_view text) = 0;

    TextOut& operator<<(std::string_view text)
    {
        write(text);
        return *this;
    }
    TextOut& operator<<(char character) { return *this << std::string_view(&character, 1); }
};

// Standard output or standard error, as C's streams buffer them.
class FileOut : public TextOut {
public:
    explicit FileOut(std::FILE* file)
        : file_(file)
    {
    }
    void write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), file_); }

private:
    std::FILE* file_;
};

TextOut& standardOutput();
TextOut& standardError();

}  // namespace app
