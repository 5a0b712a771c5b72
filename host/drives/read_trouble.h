#pragma once
// What went wrong with the source while the PC was reading from it: the PC
// itself only learns that its drive could not read, the reader is told why
// once the program has ended.

#include <optional>
#include <string>

namespace host::drives {

class ReadTrouble {
public:
    void note(const std::string& what)
    {
        if (!first_) first_ = what;
    }
    const std::optional<std::string>& first() const { return first_; }

private:
    std::optional<std::string> first_;
};

}  // namespace host::drives
